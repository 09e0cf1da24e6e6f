#pragma once

// A fresh profile's player record, scripted game services with their saved games, and the
// cloud-save manager, with helpers that run its operations to their answers.

#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/CloudSaving/GooglePlayCloudSaveProvider.h"
#include "platform/services/ScriptedGameServices.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace cloud_test {

using velbrook::CloudSaveManager;
using State = CloudSaveManager::CloudAvailabilityState;
using Action = CloudSaveManager::CloudSyncAction;
using Result = CloudSaveManager::CloudSyncResult;
using player_test::Bytes;
using player_test::SaveData;
constexpr const char* SLOT = velbrook::GooglePlayCloudSaveProvider::SAVE_FILENAME;

/// What one operation answered: error texts and results in order.
struct Answers {
    std::vector<std::string> errors;
    std::vector<Result> results;
    int successes = 0;
    std::vector<std::string> messages;  ///< onComplete(bool, message) answers
    std::vector<bool> flags;

    CloudSaveManager::OnError Error() {
        return [this](const std::string& e) { errors.push_back(e); };
    }
    CloudSaveManager::OnSyncComplete Complete() {
        return [this](const Result& r) { results.push_back(r); };
    }
    CloudSaveManager::OnSuccess Success() {
        return [this] { ++successes; };
    }
    CloudSaveManager::OnComplete Done() {
        return [this](bool ok, const std::string& m) {
            flags.push_back(ok);
            messages.push_back(m);
        };
    }
    bool Any() const { return !errors.empty() || !results.empty() || successes > 0 || !flags.empty(); }
};

/// Save bytes as the record encodes them, signed.
inline Bytes SaveBytes(std::int32_t levels, std::int32_t version = 1, std::int64_t ticks = 637'000'000'000'000'000,
                       std::int32_t money = 1500) {
    SaveData d = player_test::SignedRecord(money, levels);
    d.save_version = version;
    d.save_utc_ticks = ticks;
    return player_test::Access::Encode(player_test::Resign(d));
}

class CloudFixture : public player_test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        services = &engine::GameServices::Use<engine::ScriptedGameServices>();
        games = &services->savedGames();
        record = &Record();
        cloud = velbrook::Singleton<CloudSaveManager>::Instance();
        ASSERT_NE(cloud, nullptr);
    }

    /// Initialises and signs in; true when both answered true.
    bool Connect() {
        Answers a;
        cloud->InitializeAndAuthenticate(a.Done());
        StepUntil([&] { return a.Any(); }, 60);
        return a.flags.size() == 1 && a.flags[0];
    }
    /// Runs a sync (past initialisation and sign-in) until it reports.
    Answers Sync() {
        Answers a;
        cloud->InitializeAuthenticateAndSync(a.Complete(), a.Error());
        StepUntil([&] { return !a.results.empty(); }, 120);
        Step(3);  // anything after the report would show now
        return a;
    }

    /// Makes the live record hold these bytes, as a launch that loaded them would.
    void UseLocal(const Bytes& bytes) { ASSERT_TRUE(record->ImportSaveBytes(bytes, false)); }

    engine::ScriptedGameServices* services = nullptr;
    engine::ScriptedSavedGames* games = nullptr;
    velbrook::PlayerDataManager* record = nullptr;
    CloudSaveManager* cloud = nullptr;
};

}  // namespace cloud_test
