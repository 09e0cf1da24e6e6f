// The cloud save in the real scenes: the start-up sync from the first scene, and the settings
// screen's cloud panel pressed by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Scripts/MainMenuManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/services/LocalSavedGames.h"
#include "platform/services/LocalizationTable.h"
#include "tests/content/ContentFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using velbrook::CloudSaveManager;
using velbrook::MainMenuManager;

namespace content_test {
namespace {

// Ends in a slash so that a child's name can follow directly; wrap it in std::string before adding
// a literal.
constexpr const char* PANEL = "Canvas/GameSettingsScreen/CloudPanel/";

// Runs the start-up sync and the cloud panel against a slot file on this machine. A test seeds the
// slot before Launch(), because the sync happens on the way from the first scene to the menu.
// After that the screen is pressed and read by object path, and expected texts come from the
// localization table by key, so they follow its wording.
class MainMenuCloudTest : public ContentFixture {
protected:
    /// Puts bytes into this machine's cloud slot.
    static void SeedSlot(const std::vector<std::uint8_t>& bytes) {
        // The slot's folder may not exist yet under a new data path.
        std::filesystem::create_directories(LocalSavedGames::DataPath("main_save").parent_path());
        AtomicFile::WriteReplacing(LocalSavedGames::DataPath("main_save").string(), bytes);
    }
    /// From the first scene to the menu, stepping until the loading screen is gone.
    MainMenuManager* Launch() {
        SceneManager::LoadScene("Start");
        MainMenuManager* menu = nullptr;
        StepUntil([&] {
            // Looked up afresh on each pass, as the menu appears only once its scene has loaded;
            // if there is none by the last pass, the result is null.
            menu = FindObjectOfType<MainMenuManager>();
            return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
        }, 900);
        return menu;
    }
    static bool Press(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        // False for a missing object, an object without a button, or a press that the button
        // itself reports as failed.
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Press();
    }
    // Hidden means that Find returns null, and a mistyped path gives the same answer.
    static bool Shown(const std::string& path) { return GameObject::Find(path) != nullptr; }
    static std::string TextAt(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        // The marker tells a missing label from an empty one in a failure message.
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : "<none>";
    }
    static std::string Localized(const char* key) { return LocalizationTable::Get().GetText(key); }
};

TEST_F(MainMenuCloudTest, AFreshInstallWithProgressInTheCloudOpensTheMainScreenWithItsCoins) {
    SeedSlot(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    MainMenuManager* menu = Launch();
    ASSERT_NE(menu, nullptr) << "the main screen never came: the first session jumped into the level";
    // The seeded 2500, shown with a thousands separator.
    EXPECT_EQ(TextAt("Canvas/CoinCounter/Coins"), "2,500");
    EXPECT_EQ(velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->LevelsFinished(), 3);
    // Matches the exact log wording, and the count of 1 means the download was reported once.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=DownloadedCloudToLocal"), 1);
}

TEST_F(MainMenuCloudTest, ThePanelShowsItsStateAndItsButtonsWorkByName) {
    SeedSlot(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    MainMenuManager* menu = Launch();
    ASSERT_NE(menu, nullptr);
    // Opened directly rather than through a menu button; the refresh then brings the panel up to
    // date before it is read.
    menu->_gameSettingsScreen->SetActive(true);
    menu->RefreshCloudUI();
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudWarningPanel")) << "ready after the start-up import";
    EXPECT_TRUE(Shown(std::string(PANEL) + "CloudSyncButton"));
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudConnectButton"));

    // The import re-saved locally with a newer time, so the first sync uploads; then both agree.
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudSyncButton"));
    // Waits for the toast to appear. Later presses step a fixed 5 instead, since a toast may still
    // be up and only its text tells the new result from the old.
    StepUntil([&] { return Shown(std::string(PANEL) + "CloudToast"); }, 30);
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressSaved"));
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudSyncButton"));
    Step(5);
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressUpToDate"));

    // Both sides already agree here, yet an explicit save reports a save and not "up to date".
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudSaveButton"));
    Step(5);
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressSaved"));

    // Load only opens the question, which is there without a step; the Yes button starts the load.
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudLoadButton"));
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudLoadConfirmation/Question"), Localized("Cloud_LoadQuestion"));
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudLoadConfirmation/YesButton"));
    Step(5);
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudLoadConfirmation"));
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressLoaded"));

    // Signed out: the warning, and the connect button in place of the set.
    velbrook::Singleton<CloudSaveManager>::Instance()->SetAvailabilityState(
        CloudSaveManager::CloudAvailabilityState::NoPlatformLogin);
    // The state was set on the manager directly, so the panel is refreshed by hand.
    menu->RefreshCloudUI();
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudWarningPanel/CloudWarningText"),
              Localized("Cloud_Android_NoPlatformLogin"));
    EXPECT_TRUE(Shown(std::string(PANEL) + "CloudConnectButton"));
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudLoadButton"));
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudConnectButton"));
    // Read with no step after the press, while the connection attempt still shows as busy.
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudBusyLabel"), Localized("Cloud_Syncing"));
}

}  // namespace
}  // namespace content_test
