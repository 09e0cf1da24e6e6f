#pragma once

// The player record with the consent service, the advertising SDK, the review flow and the game
// services replaced by scripted doubles. Without an analytics starter every event stays in the
// analytics queue, where the tests read it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/FEAnalytics.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/services/ScriptedAdvertisingSdk.h"
#include "platform/services/ScriptedConsentService.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedStoreReview.h"
#include "tests/support/EngineFixture.h"

namespace consent_test {

class ConsentFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        consent = &engine::ConsentService::Use<engine::ScriptedConsentService>();
        ads = &engine::AdvertisingSdk::Use<engine::ScriptedAdvertisingSdk>();
        store = &engine::StoreReview::Use<engine::ScriptedStoreReview>();
        services = &engine::GameServices::Use<engine::ScriptedGameServices>();
        engine::Application::SetVersion("1.2.3");
        record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
        ASSERT_NE(record, nullptr);
        eventsBefore = velbrook::FEAnalytics::QueuedEvents().size();
    }

    /// Names of the consent flow's analytics events logged so far, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        const auto& queued = velbrook::FEAnalytics::QueuedEvents();
        for (size_t i = eventsBefore; i < queued.size(); ++i)
            if (queued[i].Name == "consent_flow_finished" ||
                queued[i].Name == "mobile_ads_initialized")
                names.push_back(queued[i].Name);
        return names;
    }
    /// The integer parameter `name` of the last event `event`, if any.
    static std::optional<std::int64_t> IntParameter(const std::string& event,
                                                    const std::string& name) {
        const auto& queued = velbrook::FEAnalytics::QueuedEvents();
        for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
            if (it->Name != event) continue;
            for (const auto& p : it->Parameters)
                if (p.name == name && std::holds_alternative<std::int64_t>(p.value))
                    return std::get<std::int64_t>(p.value);
        }
        return std::nullopt;
    }
    static std::optional<std::string> TextParameter(const std::string& event,
                                                    const std::string& name) {
        for (const auto& e : velbrook::FEAnalytics::QueuedEvents()) {
            if (e.Name != event) continue;
            for (const auto& p : e.Parameters)
                if (p.name == name && std::holds_alternative<std::string>(p.value))
                    return std::get<std::string>(p.value);
        }
        return std::nullopt;
    }

    /// The analytics queue is process-wide: what earlier tests of this process left.
    size_t eventsBefore = 0;
    velbrook::PlayerDataManager* record = nullptr;
    engine::ScriptedConsentService* consent = nullptr;
    engine::ScriptedAdvertisingSdk* ads = nullptr;
    engine::ScriptedStoreReview* store = nullptr;
    engine::ScriptedGameServices* services = nullptr;
};

}  // namespace consent_test
