// The menu's cloud-save panel: its warning, button sets, busy line, toast and load question.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Application.h"
#include "platform/services/LocalizationTable.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using velbrook::CloudSaveManager;
using velbrook::MainMenuManager;
using State = CloudSaveManager::CloudAvailabilityState;

namespace menu_test {
namespace {

// The slot that tests seed with a cloud record; it has to be the one the manager opens, or a sync
// would find the cloud empty.
constexpr const char* SLOT = "main_save";

// Opens a running menu and then hangs the cloud panel's objects on it. The start-up sync has
// finished by then, so each test begins with the manager in the Ready state and with one open
// already counted.
class MenuCloudPanelTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        games = &services->savedGames();
        menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        cloud = velbrook::Singleton<CloudSaveManager>::Instance();
        auto object = [](const char* name, bool shown) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(shown);
            return go;
        };
        auto label = [&](const char* name) { return object(name, false)->AddComponent<Text>(); };
        menu->_loadConfirmationPopup = object("Popup", false);
        menu->_cloudBusyLabel = label("Busy");
        menu->_cloudToast = object("Toast", false);
        menu->_cloudToastLabel = menu->_cloudToast->AddComponent<Text>();
        menu->cloudWarningPanel = object("Warning", false);
        menu->cloudWarningText = menu->cloudWarningPanel->AddComponent<Text>();
        // The null entries stand for buttons left unassigned in a scene: switching the sets has to
        // skip them and still reach the button that comes after.
        menu->_syncReadyButtons = {object("Sync", false), nullptr, object("Save", false)};
        menu->_syncNotReadyButtons = {object("Connect", true), nullptr};
    }

    // Both sets are looked at, here and in the opposite check, so a panel that switched only one
    // of them satisfies neither.
    bool ReadySetShown() const {
        return Shown(menu->_syncReadyButtons[0]) && Shown(menu->_syncReadyButtons[2]) &&
               !Shown(menu->_syncNotReadyButtons[0]);
    }
    bool NotReadySetShown() const {
        return !Shown(menu->_syncReadyButtons[0]) && !Shown(menu->_syncReadyButtons[2]) &&
               Shown(menu->_syncNotReadyButtons[0]);
    }
    // The marker for a hidden label keeps it apart from a visible label with empty text.
    std::string Busy() const {
        return Shown(menu->_cloudBusyLabel->gameObject()) ? menu->_cloudBusyLabel->text() : "<hidden>";
    }
    std::string Toast() const { return Shown(menu->_cloudToast) ? menu->_cloudToastLabel->text() : "<hidden>"; }
    // A member called plain Text would hide engine::Text inside this class and break the
    // AddComponent<Text>() calls in SetUp.
    static std::string Text_(const char* key) { return engine::LocalizationTable::Get().GetText(key); }
    /// Presses a cloud button with the answers held, leaves the menu, then lets them come;
    /// the state is set to Error first, so that what the answers change shows.
    void AnswerAfterTheMenuHasGone(const std::function<void()>& press) {
        // Holding comes before the press, so the request is still open when the scene changes.
        games->HoldAnswers();
        press();
        engine::SceneManager::Register("Elsewhere", [] { GameObject::Create("Other"); });
        engine::SceneManager::LoadScene("Elsewhere");
        Step(2);
        // A fatal assertion leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Menu(), nullptr);
        cloud->SetAvailabilityState(State::Error);
        // With the delay at zero the released answers arrive without waiting for further frames.
        games->SetAnswerDelayFrames(0);
        games->ReleaseHeld();
        Step(3);
    }

    ScriptedSavedGames* games = nullptr;
    MainMenuManager* menu = nullptr;
    CloudSaveManager* cloud = nullptr;
};

TEST_F(MenuCloudPanelTest, TheWarningAndTheButtonSetsFollowTheAvailability) {
    ASSERT_EQ(cloud->AvailabilityState(), State::Ready) << "the start-up sync found both sides empty";
    menu->RefreshCloudUI();
    EXPECT_FALSE(Shown(menu->cloudWarningPanel));
    EXPECT_TRUE(ReadySetShown());

    // These states share one button set and differ only in the warning text, so the text is what
    // tells them apart.
    for (auto [state, text] : {std::pair{State::NoPlatformLogin, Text_("Cloud_Android_NoPlatformLogin")},
                               {State::NoCloudStorage, Text_("Cloud_Android_NoCloudStorage")},
                               {State::Error, Text_("Cloud_Error")}}) {
        cloud->SetAvailabilityState(state);
        menu->RefreshCloudUI();
        EXPECT_TRUE(Shown(menu->cloudWarningPanel));
        EXPECT_EQ(menu->cloudWarningText->text(), text);
        EXPECT_TRUE(NotReadySetShown());
    }
}

TEST_F(MenuCloudPanelTest, AnUnknownStateShowsTheCheckingText) {
    // A new launch's manager: nothing learned yet.
    Destroy(cloud->gameObject());
    Step();
    // Forgets the destroyed manager, so that the next Instance() call makes a new one. The
    // fixture's pointer has to be renewed with it, since the old one refers to a destroyed object.
    velbrook::Singleton<CloudSaveManager>::ResetForTesting();
    cloud = velbrook::Singleton<CloudSaveManager>::Instance();
    ASSERT_EQ(cloud->AvailabilityState(), State::Unknown);
    menu->RefreshCloudUI();
    EXPECT_EQ(menu->cloudWarningText->text(), "Checking cloud save availability...");
    EXPECT_TRUE(NotReadySetShown());
}

TEST_F(MenuCloudPanelTest, ASyncOfIdenticalSavesToastsUpToDateForTwoSeconds) {
    menu->OnSyncButtonPressed();
    // Checked before any frame has run: the press itself must show the busy line and take the
    // ready buttons away.
    EXPECT_EQ(Busy(), Text_("Cloud_Syncing"));
    EXPECT_TRUE(NotReadySetShown());
    Step(4);
    EXPECT_EQ(Busy(), "<hidden>");
    EXPECT_EQ(Toast(), Text_("Cloud_ProgressUpToDate"));
    EXPECT_TRUE(ReadySetShown());
    EXPECT_EQ(engine::Log::Count(LogLevel::Info, "SYNC UI RESULT: action=None message="), 1);
    // The two waits bracket the two seconds: at about 1.9 the toast is still up, at about 2.1 it
    // is gone.
    StepSeconds(1.9f);
    EXPECT_NE(Toast(), "<hidden>");
    StepSeconds(0.2f);
    EXPECT_EQ(Toast(), "<hidden>");
}

TEST_F(MenuCloudPanelTest, ASyncThatDownloadsShowsTheImportedCoins) {
    player_test::SaveData d = player_test::SignedRecord(4321, 30);
    // Seeded after SetUp, so the start-up sync saw an empty slot and this press is the first to
    // find the record.
    games->Seed(SLOT, player_test::Access::Encode(d));
    menu->OnSyncButtonPressed();
    Step(4);
    EXPECT_EQ(Toast(), Text_("Cloud_ProgressLoaded"));
    EXPECT_TRUE(ReadySetShown());
    // The coin label is refreshed by the sync itself and groups thousands, so 4321 reads as
    // "4,321".
    EXPECT_EQ(menu->_moneyCount->text(), "4,321");
}

// A result that follows an error of the same sync is a failure, never "up to date".
TEST_F(MenuCloudPanelTest, ACancelledSignInOrAFailedCloudLoadEndsInSyncFailed) {
    // First failure: the player is signed out and the sign-in that the sync tries is cancelled, so
    // no saved game can be opened.
    services->SetSignedIn(false);
    services->SetAutomaticSignInStatus(SignInStatus::Canceled);
    menu->OnSyncButtonPressed();
    Step(4);
    // A failure stays on the busy line, while a toast is kept for success.
    EXPECT_EQ(Busy(), Text_("Cloud_SyncFailed"));
    EXPECT_EQ(Toast(), "<hidden>");
    EXPECT_TRUE(NotReadySetShown());

    services->SetAutomaticSignInStatus(SignInStatus::Success);
    // Second failure: sign-in now works but opening the slot times out. The state checked at the
    // end tells this case from a login problem.
    games->SetOpenStatus(SavedGameRequestStatus::TimeoutError);
    menu->OnSyncButtonPressed();
    Step(6);
    EXPECT_EQ(Busy(), Text_("Cloud_SyncFailed"));
    EXPECT_TRUE(NotReadySetShown());
    EXPECT_EQ(cloud->AvailabilityState(), State::NoCloudStorage);
}

TEST_F(MenuCloudPanelTest, ASaveWhileAnotherIsInFlightShowsTheRefusalUntilTheFirstSucceeds) {
    games->HoldAnswers();
    menu->OnSaveToCloudButtonPressed();
    EXPECT_EQ(Busy(), Text_("Cloud_Connecting"));
    menu->OnSaveToCloudButtonPressed();
    // The refused press overwrites the busy text of the first save, but must not end that save.
    EXPECT_EQ(Busy(), "Cloud save already in progress.");
    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();
    // No frame is stepped here: the release delivers the answer within the call, and the success
    // clears the refusal text.
    EXPECT_EQ(Busy(), "<hidden>");
    EXPECT_EQ(Toast(), Text_("Cloud_ProgressSaved"));
    EXPECT_TRUE(ReadySetShown());
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Manual/auto cloud save"));
}

TEST_F(MenuCloudPanelTest, ASecondToastStaysTwoSecondsFromItsOwnStart) {
    menu->OnSaveToCloudButtonPressed();
    Step(3);
    ASSERT_EQ(Toast(), Text_("Cloud_ProgressSaved"));
    StepSeconds(1.0f);
    menu->OnSaveToCloudButtonPressed();
    Step(3);
    // Two commits show that the second press was a real save and was not refused as one already in
    // flight.
    ASSERT_EQ(games->commits(), 2);
    // The first toast would have gone two seconds after its own start, but by now about 2.5 have
    // passed. Had its hide stayed scheduled, it would have taken the second toast down half a
    // second early.
    StepSeconds(1.5f);
    EXPECT_NE(Toast(), "<hidden>") << "the first toast's hide was cancelled";
    StepSeconds(0.5f);
    EXPECT_EQ(Toast(), "<hidden>");
}

TEST_F(MenuCloudPanelTest, TheLoadAsksFirstAndAnEmptySlotIsShownAsAnError) {
    menu->OnLoadFromCloudButtonPressed();
    EXPECT_TRUE(Shown(menu->_loadConfirmationPopup));
    menu->OnLoadFromCloud_No();
    EXPECT_FALSE(Shown(menu->_loadConfirmationPopup));
    // Answering No must not touch the cloud, so the count of opens has not moved.
    EXPECT_EQ(games->opens(), 1) << "only the start-up's";

    menu->OnLoadFromCloudButtonPressed();
    menu->OnLoadFromCloud_Yes();
    EXPECT_FALSE(Shown(menu->_loadConfirmationPopup));
    EXPECT_EQ(Busy(), Text_("Cloud_LoadingFromCloud"));
    Step(4);
    // An empty slot counts as a failed load: the message stays on the busy line and the buttons
    // fall back to the not-ready set.
    EXPECT_EQ(Busy(), "Cloud returned empty save bytes.");
    EXPECT_TRUE(NotReadySetShown());
}

TEST_F(MenuCloudPanelTest, ALoadReplacesTheRecordAndRefreshesTheMenu) {
    games->Seed(SLOT, player_test::Access::Encode(player_test::SignedRecord(777, 3)));
    // Yes is called without the question being opened first, so the handler must cope with a popup
    // that is already hidden.
    menu->OnLoadFromCloud_Yes();
    Step(4);
    EXPECT_EQ(Toast(), Text_("Cloud_ProgressLoaded"));
    EXPECT_EQ(record->GetCurrentMoney(), 777);
    EXPECT_EQ(menu->_moneyCount->text(), "777");
}

TEST_F(MenuCloudPanelTest, AnAnswerAfterTheMenuHasGoneChangesOnlyTheManager) {
    ASSERT_NO_FATAL_FAILURE(AnswerAfterTheMenuHasGone([this] { menu->OnSaveToCloudButtonPressed(); }));
    // The helper left the state at Error, so Ready can only come from the late answer.
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
    EXPECT_EQ(games->commits(), 1);
}

TEST_F(MenuCloudPanelTest, ASyncAnsweredAfterTheMenuHasGoneChangesOnlyTheManagerAndTheRecord) {
    games->Seed(SLOT, player_test::Access::Encode(player_test::SignedRecord(4321, 30)));
    ASSERT_NO_FATAL_FAILURE(AnswerAfterTheMenuHasGone([this] { menu->OnSyncButtonPressed(); }));
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
    EXPECT_EQ(record->GetCurrentMoney(), 4321) << "the sync imported";
    // The line is logged by the menu's own result handler, so a count of zero shows that the
    // handler did not go on after its menu was destroyed.
    EXPECT_EQ(engine::Log::Count(LogLevel::Info, "SYNC UI RESULT"), 0) << "no panel to show it";
}

TEST_F(MenuCloudPanelTest, WithoutACloudManagerTheHandlersShowTheErrorText) {
    // After the quit notice the singleton gives out no manager, and each handler has to notice
    // that before using it.
    Application::NotifyQuit();
    MainMenuManager& m = *menu;
    const std::vector<std::function<void()>> handlers{[&m] { m.OnSyncButtonPressed(); },
                                                      [&m] { m.OnSaveToCloudButtonPressed(); },
                                                      [&m] { m.OnLoadFromCloud_Yes(); }};
    for (const auto& press : handlers) {
        // Emptied before each press, so that a text left by the previous handler cannot pass for
        // this one's.
        m._cloudBusyLabel->SetText("");
        press();
        EXPECT_EQ(Busy(), Text_("Cloud_Error"));
    }
    menu->RefreshCloudUI();  // nothing to show
}

// The start-up's own answer, held until the menu has gone.
class MenuStartupCloudTest : public MenuFixture {};

TEST_F(MenuStartupCloudTest, AStartUpSyncAnsweredAfterTheMenuHasGoneOnlyChangesTheManager) {
    // Must come before the scene loads, as the menu starts its sync on its own during the first
    // frames.
    services->savedGames().HoldAnswers();
    record->thisIsFirstSession = false;
    RegisterMenu();
    SceneManager::LoadScene("MainMenu");
    Step(4);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_FALSE(velbrook::LoadingScreenState::isReady) << "waiting for the sync";
    SceneManager::Register("Elsewhere", [] { GameObject::Create("Other"); });
    SceneManager::LoadScene("Elsewhere");
    Step(2);
    ASSERT_EQ(Menu(), nullptr);

    services->savedGames().SetAnswerDelayFrames(0);
    services->savedGames().ReleaseHeld();
    Step(3);
    auto* cloud = velbrook::Singleton<CloudSaveManager>::Instance();
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
    EXPECT_EQ(engine::Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True"), 1);
    // The late answer updates the manager and is logged, but finishing the loading screen is the
    // menu's job, so the flag stays false.
    EXPECT_FALSE(velbrook::LoadingScreenState::isReady) << "no menu step ran";
}

}  // namespace
}  // namespace menu_test
