// The consent flow, the review prompt and the achievements in the game's own scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scenes/HudScene.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/AdvertisingSdk.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/ScriptedConsentService.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedStoreReview.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::MainMenuManager;
using velbrook::PlayerDataManager;
using velbrook::UIManager;
using velbrook::content::HudScene;

namespace content_test {
namespace {

// Runs whole sessions against scripted services. A test installs its service before the scenes
// that use it are loaded, because those scenes start the flows on their own.
class ConsentReviewSessionTest : public ContentFixture {
protected:
    // Looked up on each call, so a test that goes through FreshEngine does not keep a pointer to
    // the earlier engine's record.
    static PlayerDataManager* Record() {
        return velbrook::Singleton<PlayerDataManager>::Instance();
    }
    // Copes with an empty reference, and asks for activity in the hierarchy: an object that is
    // switched on under a hidden screen counts as not shown.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

    /// A later session: a save exists, so the first scene leads to the menu's main screen.
    void BootToMenuOfALaterSession() {
        // The save has to be written before the reset, since FreshEngine keeps the data folder but
        // drops the running engine and the record's unsaved state.
        Record()->SavePlayerData();
        FreshEngine();
    }
    void LoadFirstSceneUntilTheMainScreen() {
        SceneManager::LoadScene("Start");
        ASSERT_TRUE(StepUntil(
            [] {
                auto* menu = FindObjectOfType<MainMenuManager>();
                return menu && Shown(menu->_mainMenuScreen);
            },
            900))
            << "the main screen never showed";
    }
    // Gives the position of the first event with this name in the order of logging, or -1 if there
    // is none, so two results can be compared to see which came first.
    static int SdkEventIndex(const std::string& name) {
        const auto& events = AnalyticsSdk::Get().LoggedEvents();
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].name == name) return static_cast<int>(i);
        return -1;
    }
    /// Sets the car down in its spot, held on the brake, until the level is won.
    void WinByStandingInTheSpot(UIManager* ui) {
        VehicleController* car = VehicleController::ActiveVehicle();
        ASSERT_NE(car, nullptr);
        auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
        ASSERT_NE(spot, nullptr);
        // Drive is selected although the car must stand still; the full brake set next keeps it in
        // place.
        ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
        Pedal("BrakePedal")->SetValue(1.0f);
        const Vector3 at = spot->transform()->position();
        // Takes x and z from the spot but sets the height to 0.1: a spot at (4, 0, 12) puts the
        // car at (4, 0.1, 12). The rotation is copied too, so the car is lined up with the spot as
        // well as inside it.
        car->rigidbody->MovePosition({at.x, 0.1f, at.z});
        car->rigidbody->MoveRotation(spot->transform()->rotation());
        ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 600)) << "never won";
    }
    // Fails if the object is missing or the button refuses the press, so a hidden or disabled
    // control cannot pass for a pressed one.
    static void Press(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->GetComponent<Button>()->Press()) << path;
    }
    /// Answers "no" to any question and continues through announcements until the summary.
    void OnToTheSummary(UIManager* ui) {
        // At most 20 rounds of 10 steps, 200 in total, so a sequence that gets stuck ends in the
        // assertion below instead of looping for ever.
        for (int i = 0; i < 20 && !Shown(ui->_summaryScreen); ++i) {
            std::string button = Shown(ui->_reviewQuestionPopup) ? "NoButton" : "ContinueButton";
            // A button that is not there yet is no failure: the round just steps on and the next
            // one looks again.
            if (GameObject* go = GameObject::Find(button)) go->GetComponent<Button>()->Press();
            Step(10);
        }
        ASSERT_TRUE(Shown(ui->_summaryScreen));
    }
};

TEST_F(ConsentReviewSessionTest, BootingToTheMenuLogsTheConsentResultThenTheAdsStart) {
    BootToMenuOfALaterSession();
    LoadFirstSceneUntilTheMainScreen();
    ASSERT_TRUE(StepUntil([] { return SdkEventIndex("mobile_ads_initialized") >= 0; }, 120));
    const int consent = SdkEventIndex("consent_flow_finished");
    // Must come before the comparison, because a missing event has index -1 and would pass as
    // earlier than the ads event.
    ASSERT_GE(consent, 0);
    EXPECT_LT(consent, SdkEventIndex("mobile_ads_initialized"));
    EXPECT_TRUE(Record()->AdsSdkReady);
    EXPECT_EQ(AdvertisingSdk::Get().initializeCalls(), 1);
    EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());

    // The settings screen's refresh shows the privacy button: the local service requires it.
    auto* menu = FindObjectOfType<MainMenuManager>();
    ASSERT_TRUE(menu->_privacyButton);
    EXPECT_EQ(menu->_privacyButton->transform()->parent(), menu->_gameSettingsScreen->transform());
    // Refreshing the button is not enough for Shown, which also needs the settings screen above it
    // to be active; hence the SetActive call that follows.
    menu->UpdatePrivacyButton();
    menu->_gameSettingsScreen->SetActive(true);
    EXPECT_TRUE(Shown(menu->_privacyButton));
    ASSERT_TRUE(menu->_popupNoInternet && menu->_popupNoConsent);
    EXPECT_FALSE(Shown(menu->_popupNoInternet));
    menu->ShowNoInternetMessage();
    Press("Canvas/PopupNoInternet/TryAgainButton");
    EXPECT_FALSE(Shown(menu->_popupNoInternet));
}

TEST_F(ConsentReviewSessionTest, OfflineTheFlowRetriesOncePerTenSecondsThroughALevelAndBack) {
    BootToMenuOfALaterSession();
    // Installed after the reset and before the first scene loads, so that the very first update of
    // this launch already meets the scripted failure.
    auto& consent = ConsentService::Use<ScriptedConsentService>();
    consent.SetUpdateError("no connection");
    consent.SetCanRequestAds(false);
    LoadFirstSceneUntilTheMainScreen();
    EXPECT_EQ(consent.updates(), 1);
    StepSeconds(21.0f);
    // One update from the start plus retries after about 10 and 20 seconds make 3; the extra
    // second keeps the check clear of the 20-second mark.
    EXPECT_EQ(consent.updates(), 3);

    // The HUD's start runs the flow at once and takes the pending retry's place.
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    // Taken as a new base because loading takes time of its own. At least 4 means the 3 from the
    // menu and one more from the HUD's start.
    const int atHud = consent.updates();
    EXPECT_GE(atHud, 4);
    StepSeconds(25.0f);
    // A span of 25 seconds holds two retries of a single chain. Were the menu's pending retry
    // still running beside the HUD's, the count would rise by more than 2.
    EXPECT_EQ(consent.updates(), atHud + 2);

    SceneManager::LoadScene("MainMenu");
    ASSERT_TRUE(StepUntil(
        [] {
            auto* menu = FindObjectOfType<MainMenuManager>();
            return menu && Shown(menu->_mainMenuScreen);
        },
        300));
    // Same measurement after the way back: a retry chain left over from the level would again push
    // the count past 2.
    const int atMenu = consent.updates();
    StepSeconds(25.0f);
    EXPECT_EQ(consent.updates(), atMenu + 2);
    // An index of -1 means the event was not logged in this launch: failed updates do not count as
    // a finished flow, and the ads stay uninitialised.
    EXPECT_EQ(SdkEventIndex("consent_flow_finished"), -1);
    EXPECT_EQ(AdvertisingSdk::Get().initializeCalls(), 0);
}

TEST_F(ConsentReviewSessionTest,
       AYesToTheQuestionAtProgressFiveRunsTheReviewAndTheNextSaveKeepsIt) {
    auto& store = StoreReview::Use<ScriptedStoreReview>();
    Record()->SetLevelsFinished(5);
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    // A failed assertion inside a helper leaves only that helper, so this wrapper is what ends the
    // test when the level is not won.
    ASSERT_NO_FATAL_FAILURE(WinByStandingInTheSpot(ui));
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->_reviewQuestionPopup); }, 120)) << "the question";
    Press("ReviewQuestionPopup/YesButton");
    EXPECT_FALSE(Shown(ui->_reviewQuestionPopup));
    // The setting changes some steps after the press, so it is awaited; the launch count is read
    // afterwards to show that the review ran exactly once.
    ASSERT_TRUE(StepUntil([&] { return Record()->GetGameSettings(7) == 1; }, 60));
    EXPECT_EQ(store.launches(), 1);

    Record()->SavePlayerData();
    FreshEngine();
    EXPECT_EQ(Record()->GetGameSettings(7), 1) << "read back from the save";
    // With the answer restored from the save, the record no longer asks for the question in the
    // new launch.
    EXPECT_FALSE(Record()->ShowReviewQuestion());
}

TEST_F(ConsentReviewSessionTest,
       WinningCarLevelTwentyTwoSignedInReportsOnceUnderTheSettingsIdentifier) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    services.SetSignedIn(true);
    // Puts the record at 21 finished levels, so that level 22 is the one played next.
    Record()->SetLevelsFinished(21);
    UIManager* ui = PlayFromMenu(1, 22, 1);
    ASSERT_NE(ui, nullptr);
    ASSERT_NO_FATAL_FAILURE(WinByStandingInTheSpot(ui));
    ASSERT_NO_FATAL_FAILURE(OnToTheSummary(ui));
    Step(5);
    // An assertion rather than an expectation, since the lines below read element 0 and must not
    // run on an empty list.
    ASSERT_EQ(services.progressReports().size(), 1u);
    EXPECT_EQ(services.progressReports()[0].id, "ACH_PARKED_IN_REVERSE");
    EXPECT_DOUBLE_EQ(services.progressReports()[0].percent, 100.0);
}

}  // namespace
}  // namespace content_test
