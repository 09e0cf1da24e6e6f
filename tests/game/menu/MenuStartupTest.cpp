// The menu's start-up behind the loading screen, its main screen and the main screen's buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/LocalizationTable.h"
#include "platform/services/Settings.h"
#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::LoadingScreenState;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

// Left alone, the start-up sync answers inside the menu's start. HoldSync replaces it, so a test
// decides when, how, or whether it answers.
class MenuStartupTest : public MenuFixture {
protected:
    /// Holds the start-up sync's callbacks until the test answers.
    void HoldSync() {
        // The lambda writes into this fixture, so it has to be in place before OpenMenu, which
        // asks for the sync while the menu starts.
        MainMenuManager::startupSyncOverride = [this](MainMenuManager::SyncComplete done,
                                                      MainMenuManager::SyncError failed) {
            onComplete = std::move(done);
            onError = std::move(failed);
            // Progress and status are copied at the moment the sync is asked for, because the
            // loading screen's state moves on as soon as the start-up does.
            syncProgress = LoadingScreenState::progress;
            syncStatus = LoadingScreenState::statusText;
            return true;
        };
    }
    MainMenuManager::SyncComplete onComplete;
    MainMenuManager::SyncError onError;
    // Progress never falls below zero, so a -1 left here shows that the sync was not asked for.
    float syncProgress = -1.0f;
    std::string syncStatus;
};

TEST_F(MenuStartupTest, ALaterVisitOpensTheMainScreenWithinTheMenusStart) {
    MainMenuManager* menu = OpenMenu({.car = 5, .trailer = 3, .truck = 2, .bus = 2, .survival = 3});
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(LoadingScreenState::isReady);
    EXPECT_FLOAT_EQ(LoadingScreenState::progress, 1.0f);
    EXPECT_EQ(LoadingScreenState::statusText, "");
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
    EXPECT_TRUE(Shown(menu->_moneyCountObject));
    EXPECT_FALSE(Shown(menu->_modeSelectionScreen));
    EXPECT_TRUE(menu->_vCamera->allowRotation);
    EXPECT_TRUE(menu->_carTurntable->rotating);
    // The start-up writes these ordinary progress lines at warning and error level. Comparing
    // whole lists makes an unexpected line fail the test too, and a change to the wording must be
    // made here as well.
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"Startup sync START"});
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[Startup] Going to MainMenu"});

    // Totals from the list lengths, in the menu and in the record; the run is 100 long.
    for (auto [mine, theirs, expected] :
         {std::tuple{menu->_totalCarLevels, record->_totalCarLevels, 5},
          {menu->_totalTrailerLevels, record->_totalTrailerLevels, 3},
          {menu->_totalTruckLevels, record->_totalTruckLevels, 2},
          {menu->_totalBusLevels, record->_totalBusLevels, 2},
          {menu->_totalSurvivalLevels, record->_totalSurvivalLevels, 3},
          {menu->_totalKorvanLevels, record->_totalKorvanLevels, 100}}) {
        // Menu and record keep separate copies of the totals, so both are checked; the 100 of the
        // run comes from no list.
        EXPECT_EQ(mine, expected);
        EXPECT_EQ(theirs, expected);
    }
    EXPECT_TRUE(menu->_settingsAreDirty) << "the start-up applied every setting";
    // One each from the earlier visit's cloud sync, one each from this menu.
    EXPECT_EQ(services->activations(), 2);
    EXPECT_EQ(services->automaticSignIns(), 2);
    EXPECT_TRUE(record->_adsInitializationStarted) << "the consent step ran";
}

TEST_F(MenuStartupTest, AFirstSessionJumpsIntoCarLevelOneATenthOfASecondLaterWithoutTheMainScreen) {
    // The rest of the test depends on this record having been created by the launch and not loaded
    // from a file.
    ASSERT_TRUE(record->StartupCreatedDefaultSave());
    // These four are leftovers planted for the jump: it must clear both flags and replace level 9
    // with 1, but leave environment 3 as it is.
    record->_survivalMode = true;
    record->_korvanMode = true;
    record->_currentEnviro = 3;
    record->_currentLevel = 9;
    MainMenuManager* menu = OpenMenu({}, true);
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[Startup] Going to level 1"});
    EXPECT_TRUE(LoadingScreenState::isReady);
    EXPECT_FALSE(Shown(menu->_mainMenuScreen));
    EXPECT_FALSE(record->_survivalMode);
    EXPECT_FALSE(record->_korvanMode);
    EXPECT_TRUE(menu->IsInvoking("LoadLevelOne"));

    // Four frames of 1/60 s stop short of the 0.1 s delay, so the menu scene must still be active.
    // The load falls due at about the sixth frame, well inside the ten more allowed next.
    Step(4);  // 0.067 s
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    StepUntil([] { return SceneManager::GetActiveScene().name() == "1"; }, 10);
    // A launch through the transition needs longer than these few frames, so being in scene 1
    // already shows that the scene was loaded directly.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "1") << "loaded directly, no transition";
    EXPECT_EQ(record->_currentLevel, 1);
    EXPECT_EQ(record->_currentMode, 1);
    EXPECT_EQ(record->_currentEnviro, 3) << "the environment is left as it was";
    EXPECT_FALSE(record->StartupCreatedDefaultSave());
    EXPECT_FALSE(record->_firstTimePlay);
}

TEST_F(MenuStartupTest, ASyncThatAnswersLateHoldsTheLoadingScreenAtSyncingUntilItAnswers) {
    HoldSync();
    MainMenuManager* menu = OpenMenu();
    EXPECT_FLOAT_EQ(syncProgress, 0.65f);
    EXPECT_EQ(syncStatus, LocalizationTable::Get().GetText("Cloud_Syncing"));
    EXPECT_NE(syncStatus, "");
    // Two seconds of frames pass without an answer, and the progress must neither advance nor give
    // up.
    Step(120);
    EXPECT_FALSE(LoadingScreenState::isReady) << "no time-out";
    EXPECT_FLOAT_EQ(LoadingScreenState::progress, 0.65f);
    EXPECT_FALSE(Shown(menu->_mainMenuScreen));

    // The callback just records the answer; the waiting routine notices it on its next frame,
    // hence the Step between the two checks of isReady.
    onComplete();
    EXPECT_FALSE(LoadingScreenState::isReady) << "the routine polls once per frame";
    Step();
    EXPECT_TRUE(LoadingScreenState::isReady);
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
}

TEST_F(MenuStartupTest, ASyncErrorIsAWarningAndTheMenuOpens) {
    HoldSync();
    MainMenuManager* menu = OpenMenu();
    // An error ends the wait just as success does, so a player without a network still gets to the
    // menu.
    onError("no network");
    Step();
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Startup sync issue: no network"), 1);
    EXPECT_TRUE(LoadingScreenState::isReady);
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
}

TEST_F(MenuStartupTest, AnAnswerOrAReloadAfterTheMenuHasGoneReachesNothing) {
    HoldSync();
    OpenMenu();
    // The menu listens exactly once. The zero after it has gone therefore means that it removed
    // itself and was not merely never added.
    ASSERT_EQ(record->OnPlayerDataReloaded.ListenerCount(), 1u);
    SceneManager::Register("Other", [] { GameObject::Create("Other"); });
    SceneManager::LoadScene("Other");
    Step(2);
    ASSERT_EQ(Menu(), nullptr);
    EXPECT_EQ(record->OnPlayerDataReloaded.ListenerCount(), 0u) << "removed on disable";
    // The callbacks live on in the fixture after the menu is destroyed. Calling them, and raising
    // the reload event, must neither touch the dead menu nor continue its start-up.
    record->NotifyPlayerDataReloaded();
    onComplete();
    onError("late");
    Step(2);
    // The sync was never answered while the menu lived, so the loading screen stays not ready and
    // no route was chosen.
    EXPECT_FALSE(LoadingScreenState::isReady);
    EXPECT_EQ(Log::Count(LogLevel::Error, "[Startup]"), 0);
}

TEST_F(MenuStartupTest, AReloadOfThePlayerDataRefreshesTheMenu) {
    MainMenuManager* menu = OpenMenu();
    record->SetCurrentMoney(true, 1234);
    // Setting 5 is the music level. Both changes alter the record alone; the menu takes them over
    // when the reload is announced.
    record->ChangeGameSettings(5, 2);
    record->NotifyPlayerDataReloaded();
    EXPECT_EQ(menu->_moneyCount->text(), "1,234");
    EXPECT_EQ(menu->_musicValue, 2);
}

TEST_F(MenuStartupTest, TheMainScreenFadesTheMusicToAFifthOfTheLevel) {
    record->ChangeGameSettings(5, 3);
    MainMenuManager* menu = OpenMenu();
    StepSeconds(1.1f);
    // Music level 3 times a fifth is 0.6. The start-up's settings step also starts a fade, towards
    // 0.3, but the main screen's begins later and wins.
    EXPECT_NEAR(menu->_musicPlayer->volume(), 0.6f, 1e-5f) << "the main screen's fade started last";

    // A change in the settings goes to half of that: 3 × 0.2 × 0.5 = 0.3.
    menu->ChangeMusic(3);
    StepSeconds(1.1f);
    EXPECT_NEAR(menu->_musicPlayer->volume(), 0.3f, 1e-5f) << "the settings applier's half";
    menu->ChangeMusic(0);
    StepSeconds(1.1f);
    EXPECT_NEAR(menu->_musicPlayer->volume(), 0.0f, 1e-5f);
}

TEST_F(MenuStartupTest, TheGaragesBackButtonSavesAndTheOtherBackButtonsDoNot) {
    MainMenuManager* menu = OpenMenu();
    // The start-up may have saved already; with the file gone, only a save by the buttons can
    // bring it back.
    std::filesystem::remove(SavePath());
    menu->BackToMainMenu();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // This is the call behind the garage's back button, while BackToMainMenu is what the other
    // screens use.
    menu->ScreenChange_to_MainMenu(false, true);
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "the settings flag is set from the start-up on";
    EXPECT_TRUE(menu->_settingsAreDirty) << "and stays set";
}

TEST_F(MenuStartupTest, TheGaragesBackButtonAsksForTheSettingsUploadAndTheOtherBackButtonsDoNot) {
    MainMenuManager* menu = OpenMenu();
    ScriptedSavedGames& games = services->savedGames();
    menu->BackToMainMenu();
    // The same three frames are enough for the commit further down, so a count of zero here is not
    // simply a check made too early.
    Step(3);
    EXPECT_EQ(games.commits(), 0);
    menu->ScreenChange_to_MainMenu(false, true);
    Step(3);
    EXPECT_EQ(games.commits(), 1);
    EXPECT_EQ(games.lastCommitDescription(), std::optional<std::string>("Settings Are Dirty"));
    // The upload has to follow the save: its bytes equal an export of the record in its saved
    // state.
    EXPECT_EQ(games.lastCommitData(), record->ExportCurrentSaveBytes()) << "the record as just saved";
    EXPECT_EQ(Log::Count(LogLevel::Info, "[CloudSave] Success: Settings Are Dirty"), 1);
}

// The cloud manager has shut down: the start-up does not wait for a sync nobody runs.
TEST_F(MenuStartupTest, WithoutACloudManagerTheStartUpCompletesWithinTheMenusStart) {
    // Without the manager nobody would ever answer the sync, so a start-up that still waited would
    // hang on the loading screen.
    Destroy(velbrook::Singleton<velbrook::CloudSaveManager>::Instance()->gameObject());
    Step();
    record->thisIsFirstSession = false;
    RegisterMenu();
    SceneManager::LoadScene("MainMenu");
    Step(2);  // loaded at the end of the first frame, started in the next
    MainMenuManager* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(LoadingScreenState::isReady);
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "[Singleton] Instance 'CloudSaveManager' already destroyed."), 1);
    // No sync line may appear at all: the start-up skips the sync instead of starting one and
    // ignoring it.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync"), 0);
}

TEST_F(MenuStartupTest, TheMainScreenDropsTheHeldShowroomControllerAndFollowsTheGarageBadge) {
    MainMenuManager* menu = OpenMenu();
    Step();  // the per-frame step takes the shown vehicle's controller
    const auto& vehicles = menu->_vChanger->vehicles;
    ASSERT_EQ(menu->_currentVehicleController.get(), vehicles[0].get());
    EXPECT_FALSE(Shown(menu->_garageExclamation));
    record->_newItemsInGarageCar = 3;
    // This changes the record but not the showroom, which goes on showing vehicle 0 until the main
    // screen opens again.
    record->SetCurrentVehicle(2);  // as a cloud load may leave it
    menu->_creditsPressCount = 4;
    menu->BackToMainMenu();
    EXPECT_EQ(menu->_vChanger->activeVehicleIndex, 2);
    // The menu holds the controller through a Ref, which turns false when its vehicle is replaced;
    // the next frame's step fetches vehicle 2's.
    EXPECT_FALSE(menu->_currentVehicleController) << "vehicle 0's controller went with vehicle 0";
    Step();
    EXPECT_EQ(menu->_currentVehicleController.get(), vehicles[2].get());
    EXPECT_TRUE(Shown(menu->_garageExclamation));
    // Coming back to the main screen starts the credits count over, so the four earlier presses no
    // longer count.
    EXPECT_EQ(menu->_creditsPressCount, 0);
}

TEST_F(MenuStartupTest, TheMenuPanelTogglesAndTheStoreLinksOpen) {
    MainMenuManager* menu = OpenMenu();
    menu->ToggleMenuPanel();
    EXPECT_TRUE(Shown(menu->_MenuPanel));
    menu->ToggleMenuPanel();
    EXPECT_FALSE(Shown(menu->_MenuPanel));
    // The links are read from the settings when the button is pressed, so setting them after the
    // menu has opened still works.
    Settings::SetString("store_url_more_games", "https://example.com/more");
    Settings::SetString("store_url_other_game", "https://example.com/other");
    menu->MoreGames();
    menu->OtherGame();
    EXPECT_EQ(Engine::Get().openedUrls, (std::vector<std::string>{"https://example.com/more", "https://example.com/other"}));
    // The settings are shared by the whole process; without the reset these links would leak into
    // later tests.
    Settings::Reset();
}

TEST_F(MenuStartupTest, AchievementsOpenWhenSignedInOrAskForASignIn) {
    MainMenuManager* menu = OpenMenu();
    Step();  // the automatic sign-in answers
    ASSERT_TRUE(services->IsAuthenticated());
    menu->ShowAchievements();
    EXPECT_EQ(services->achievementsScreensShown(), 1);

    struct Case {
        SignInStatus status;
        const char* line;
    };
    for (Case c : {Case{SignInStatus::Success, "Manual Login ... processed with result: true"},
                   Case{SignInStatus::Canceled, "Manual Login ... processed with result: false"},
                   Case{SignInStatus::InternalError, "Manual Login ... processed with result: false"}}) {
        SCOPED_TRACE(SignInStatusName(c.status));
        Log::ClearCapture();
        // A successful row leaves the player signed in, and ShowAchievements would then open the
        // screen without asking, so each row signs out first.
        services->SetSignedIn(false);
        services->SetManualSignInAnswer(c.status);
        menu->ShowAchievements();
        Step();
        EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{c.line});
        // The count stays at the one opening from above: after a manual sign-in the player has to
        // press the button again.
        EXPECT_EQ(services->achievementsScreensShown(), 1) << "not opened after a sign-in";
    }
}

}  // namespace
}  // namespace menu_test
