// The real game started over a damaged cloud slot, slot metadata or service state file: every
// start reaches the main screen with the local progress intact and one error naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/Scripts/MainMenuManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/services/LocalConsentService.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/LocalSavedGames.h"
#include "platform/services/LocalStoreReview.h"
#include "tests/content/ContentFixture.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/DamagedFiles.h"

using namespace engine;
using testing_support::Damage;
using velbrook::MainMenuManager;
using velbrook::PlayerDataManager;

namespace content_test {
namespace {

class MainMenuDamagedFilesTest : public ContentFixture {
protected:
    PlayerDataManager* Record() { return velbrook::Singleton<PlayerDataManager>::Instance(); }

    /// A later session's folder: a save with progress, the same save in the cloud slot.
    void FreshProfile() {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(LocalSavedGames::DataPath("main_save").parent_path());
        const auto bytes = player_test::Access::Encode(player_test::SignedRecord(2500, 3));
        AtomicFile::WriteReplacing((dataDir / "qv.dat").string(), bytes);
        AtomicFile::WriteReplacing(LocalSavedGames::DataPath("main_save").string(), bytes);
        FreshEngine();
    }

    /// Starts the game over `file` damaged in each way; `use` then reads it where the start
    /// does not. The progress stays and exactly one error names the file.
    void StartOverEach(const std::filesystem::path& file, const std::vector<Damage>& damages,
                       const std::function<void()>& use = {}) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(file.filename().string() + " as " + damage.name);
            FreshProfile();
            damage.make(file);
            SceneManager::LoadScene("Start");
            MainMenuManager* menu = nullptr;
            ASSERT_TRUE(StepUntil(
                [&] {
                    menu = FindObjectOfType<MainMenuManager>();
                    return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
                },
                900))
                << "the main screen never came" << Joined(UnexpectedErrors());
            ASSERT_TRUE(StepUntil([] { return Log::Count(LogLevel::Info, "Startup cloud sync result => ") == 1; }))
                << "the start-up sync never reported";
            if (use) use();
            Step(30);  // the consent flow and any use answer on later frames
            EXPECT_EQ(Record()->LevelsFinished(), 3);
            EXPECT_EQ(Record()->GetCurrentMoney(), 2500);

            int naming = 0;
            std::vector<std::string> others;
            for (const std::string& line : UnexpectedErrors()) {
                if (line.find(file.string()) != std::string::npos)
                    ++naming;
                else
                    others.push_back(line);
            }
            EXPECT_EQ(naming, 1) << Joined(UnexpectedErrors());
            EXPECT_TRUE(others.empty()) << Joined(others);
        }
    }

    /// Damage of a state file that the start replaces with its own write.
    static std::vector<Damage> StateFileDamage() {
        std::vector<Damage> all;
        for (const Damage& d : testing_support::DamageOfAJsonObject())
            if (d.name != "a folder") all.push_back(d);  // a folder cannot be written over
        return all;
    }
};

TEST_F(MainMenuDamagedFilesTest, OverDamagedSlotMetadataTheStartReachesTheMainScreenWithOneErrorNamingIt) {
    std::vector<Damage> damages = testing_support::DamageOfAJsonObject();
    for (const char* text : {R"({"description": 5})", R"({"description": null})", R"({"description": {"a": 1}})",
                             R"({"played_time_seconds": "12"})", R"({"committed_unix_ms": "12"})"})
        damages.push_back({text, [text](const std::filesystem::path& p) { testing_support::WriteText(p, text); }});
    StartOverEach(LocalSavedGames::MetadataPath("main_save"), damages);
}

TEST_F(MainMenuDamagedFilesTest, OverADamagedOrOversizedSlotTheStartReachesTheMainScreenWithOneErrorNamingIt) {
    std::vector<Damage> damages = testing_support::DamageOfAnyFile();
    damages.push_back(testing_support::Sparse("2 GiB", std::uintmax_t{2} << 30));
    for (Damage& d : damages) {
        // The slot is in place already: the damage replaces it.
        d.make = [make = d.make](const std::filesystem::path& p) {
            std::filesystem::remove(p);
            make(p);
        };
    }
    StartOverEach(LocalSavedGames::DataPath("main_save"), damages);
}

TEST_F(MainMenuDamagedFilesTest, OverADamagedConsentStateTheStartReachesTheMainScreenWithOneErrorNamingIt) {
    std::vector<Damage> damages = StateFileDamage();
    damages.push_back({"consent as text", [](const std::filesystem::path& p) {
                           testing_support::WriteText(p, R"({"consent_obtained": "1"})");
                       }});
    StartOverEach(dataDir / LocalConsentService::STATE_FILE, damages);
}

TEST_F(MainMenuDamagedFilesTest, DamagedReviewAndAchievementStatesCostNoProgressAndOneErrorEachAtFirstUse) {
    StartOverEach(dataDir / LocalStoreReview::STATE_FILE, StateFileDamage(), [this] { Record()->StartReviewProcess(); });
    StartOverEach(dataDir / LocalGameServices::ACHIEVEMENTS_FILE, StateFileDamage(),
                  [this] { Record()->UnlockAchievement("achievement_car_champion"); });
}

}  // namespace
}  // namespace content_test
