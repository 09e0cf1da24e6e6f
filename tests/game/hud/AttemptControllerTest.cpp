// One attempt's set-up: the tutorial decision, the start, the vehicle pick-up and the vehicle
// switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "tests/game/hud/HudFixture.h"

namespace velbrook::hud_test {
namespace {

// ---- tutorial decision ----

struct TutorialCase {
    // Also becomes the test's name suffix through the generator of the suite below, so it has to
    // be unique there and hold letters, digits or underscores only.
    const char* name;
    int level;
    int mode;
    bool survival;
    bool korvan;
    int korvanFinished;
    // The record's flag before the HUD exists. expectKorvanTutorialShown is the same flag
    // afterwards, so a row can tell a flag raised by this creation from one that was already up.
    bool korvanTutorialShown;
    bool expectTutorial;
    bool expectKorvanTutorialShown;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failing case would print as raw bytes.
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }

class TutorialDecisionTest : public HudTest, public testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialDecisionTest, IsTakenWhenTheHudIsCreated) {
    const TutorialCase& c = GetParam();
    // The record is filled before MakeHud because the decision reads it while the component is
    // being created; later changes would come too late. These values replace the level 7, mode 1
    // session of SetUp.
    record->_currentLevel = c.level;
    record->_currentMode = c.mode;
    record->_survivalMode = c.survival;
    record->_korvanMode = c.korvan;
    record->SetLevelsFinishedKorvan(c.korvanFinished);
    record->_korvanTutorialDisplayedThisSession = c.korvanTutorialShown;

    UIManager* hud = MakeHud(false);  // no frame yet: creation only
    EXPECT_EQ(hud->_startWithTutorial, c.expectTutorial);
    EXPECT_EQ(record->_korvanTutorialDisplayedThisSession, c.expectKorvanTutorialShown);
}

// The Korvan rows differ in one thing at a time. With 0 levels finished the tutorial shows and
// raises the flag; with the flag already up it does not show, except on level 1 of a car session,
// where the flag plays no part. With 3 levels finished it stays away and the flag stays down.
INSTANTIATE_TEST_SUITE_P(
    Attempts, TutorialDecisionTest,
    testing::Values(
        TutorialCase{"CarLevel1", 1, 1, false, false, 0, false, true, false},
        TutorialCase{"TrailerLevel1", 1, 2, false, false, 0, false, true, false},
        TutorialCase{"SurvivalLevel1", 1, 1, true, false, 0, false, true, false},
        TutorialCase{"FreeDriveNever", 1, 5, false, false, 0, false, false, false},
        TutorialCase{"CarLevel2", 2, 1, false, false, 0, false, false, false},
        TutorialCase{"KorvanFirstOfLaunch", 7, 2, false, true, 0, false, true, true},
        TutorialCase{"KorvanAlreadyShown", 7, 2, false, true, 0, true, false, true},
        TutorialCase{"KorvanShownButLevel1", 1, 1, false, true, 0, true, true, true},
        TutorialCase{"KorvanRunUnderWay", 7, 1, false, true, 3, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheChallengeTutorialShowsOncePerLaunch) {
    record->_korvanMode = true;
    record->_currentLevel = 9;
    // Both calls make a HUD of their own, and the first one stays alive. What links them is the
    // record, where the first creation leaves its flag for the second to find.
    EXPECT_TRUE(MakeHud(false)->_startWithTutorial);
    EXPECT_FALSE(MakeHud(false)->_startWithTutorial);  // the next attempt of the launch
}

// ---- start ----

TEST_F(HudTest, StartPreparesTheHudBeforeAnyVehicle) {
    // The two mirror settings get opposite values, so a start that mixed them up would fail the
    // checks below.
    record->_canShowRearMirror = false;
    record->_canShowSideMirrors = true;
    record->_goingToLevelSelection = false;
    record->SetCurrentVehicle(8);
    MakeLevelManager();
    MakeHud();
    // 0.37 differs from the 0.3 that MakeHud sets, so the base value checked later must have been
    // read from the slider at the start. Setting it without notification keeps the SwitchGear
    // listener from running before that.
    slider->SetValueWithoutNotify(0.37f);
    // Makes sure the indicators are showing beforehand; otherwise finding them hidden after the
    // frame would prove nothing.
    ASSERT_TRUE(TargetIndicators::visible());
    Step();

    // MakeHud leaves the controls hidden and the summary shown, so this check and the next hold
    // only if the start has flipped both.
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(summary->activeSelf());
    EXPECT_FALSE(ui->_canShowRearMirror);
    EXPECT_TRUE(ui->_canShowSideMirrors);
    EXPECT_TRUE(record->_goingToLevelSelection);
    // Level 7 comes from SetUp, which also means no tutorial, so the control listed for hiding is
    // still shown further down.
    EXPECT_EQ(ui->_currentLevelId, 7);
    EXPECT_FLOAT_EQ(ui->_currentCashMultiplier, record->GetVehicleMoneyMultiplier(8));
    EXPECT_FLOAT_EQ(ui->_gearChangeSliderBaseValue, 0.37f);
    // No vehicle yet: the popup waits for the pick-up, the survival clock is not a car level's.
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(survivalBase->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(hiddenControl->activeSelf());

    // The indicators come back 2 seconds after the start.
    EXPECT_FALSE(TargetIndicators::visible());
    // 1.9 s and then 0.2 s more bracket the 2 second delay: still hidden just short of it, back at
    // 2.1 s.
    StepSeconds(1.9f);
    EXPECT_FALSE(TargetIndicators::visible());
    StepSeconds(0.2f);
    EXPECT_TRUE(TargetIndicators::visible());
}

struct OutlineCase {
    int level;
    int mode;
    bool survival;
    bool expectOutline;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << "level " << c.level << " mode " << c.mode << (c.survival ? " survival" : ""); }

class DriveOutlineTest : public HudTest, public testing::WithParamInterface<OutlineCase> {};

TEST_P(DriveOutlineTest, ShowsOnTheFirstFourCarLevels) {
    const OutlineCase& c = GetParam();
    record->_currentLevel = c.level;
    record->_currentMode = c.mode;
    record->_survivalMode = c.survival;
    MakeLevelManager();
    MakeHud();
    // One frame is enough, and it is needed: the HUD's start runs on the frame after its creation.
    Step();
    EXPECT_EQ(driveOutline->activeSelf(), c.expectOutline);
}

// Levels 4 and 5 mark the edge of the range. Level 3 appears twice: mode 2 gets no outline, while
// survival in mode 1 still does.
INSTANTIATE_TEST_SUITE_P(Levels, DriveOutlineTest,
                         testing::Values(OutlineCase{1, 1, false, true},  // with the tutorial
                                         OutlineCase{2, 1, false, true},
                                         OutlineCase{4, 1, false, true},
                                         OutlineCase{5, 1, false, false},
                                         OutlineCase{3, 2, false, false},
                                         OutlineCase{3, 1, true, true}));

// ---- start popup texts ----

struct PopupCase {
    const char* name;
    int level;
    int mode;
    bool survival;
    bool korvan;
    // Finished levels of the Korvan run. The popup shows the next one, so 36 finished reads as
    // "37/100" whatever the level field says.
    int korvanFinished;
    const char* number;
    const char* caption;
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class StartPopupTest : public HudTest, public testing::WithParamInterface<PopupCase> {};

TEST_P(StartPopupTest, ShowsTheModesTexts) {
    const PopupCase& c = GetParam();
    record->_currentLevel = c.level;
    record->_currentMode = c.mode;
    record->_survivalMode = c.survival;
    record->_korvanMode = c.korvan;
    record->SetLevelsFinishedKorvan(c.korvanFinished);
    // KorvanStart has no finished levels and would otherwise start with the challenge tutorial, as
    // the decision table above shows. Raising the flag keeps the Korvan rows to the plain popup.
    record->_korvanTutorialDisplayedThisSession = true;
    MakeLevelManager();
    MakeHud();
    Step();
    // MakeHud fills both labels with "scene text", so even the empty number of free drive has to
    // be written by the HUD.
    EXPECT_EQ(popupNumber->text(), c.number);
    EXPECT_EQ(popupCaption->text(), c.caption);
}

// KorvanOverSurvival sets both flags and expects the Korvan text, which fixes their precedence.
// The captions are the English texts that SetUp loads into the localization table.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartPopupTest,
    testing::Values(PopupCase{"KorvanStart", 4, 1, false, true, 0, "1/100", "LEVEL"},
                    PopupCase{"KorvanMidRun", 4, 2, false, true, 36, "37/100", "LEVEL"},
                    PopupCase{"KorvanOverSurvival", 4, 1, true, true, 2, "3/100", "LEVEL"},
                    PopupCase{"Survival", 3, 1, true, false, 0, "3", "SURVIVAL"},
                    PopupCase{"FreeDrive", 2, 5, false, false, 0, "", "FREE RIDE"},
                    PopupCase{"CarLevel", 12, 1, false, false, 0, "12", "LEVEL"},
                    PopupCase{"BusLevel", 31, 4, false, false, 0, "31", "LEVEL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, SurvivalStartsItsClockAtTheLevelsBaseTime) {
    record->_survivalMode = true;
    record->_currentLevel = 7;  // 120 s
    MakeLevelManager();
    MakeHud();
    Step();
    // There is no vehicle in this scene, so the frame just run has taken nothing off the clock and
    // the base time can be compared directly.
    EXPECT_FLOAT_EQ(ui->survivaltimer, 120.0f);
    EXPECT_EQ(survivalTimer->text(), "02:00");
    EXPECT_TRUE(survivalBase->activeSelf());
}

// A plain TEST without the fixture: the conversion is a static function and needs no engine or
// HUD.
TEST(HudClockText, MinutesAndSecondsWithTwoDigitsAtLeast) {
    struct Row {
        float seconds;
        const char* text;
    };
    // 59.9 gives "00:59", so part seconds are cut off and not rounded up. 6000 s is 100 minutes:
    // the minutes grow to a third digit, with no hours field.
    for (Row row : {Row{0.0f, "00:00"}, Row{59.9f, "00:59"}, Row{60.0f, "01:00"},
                    Row{75.0f, "01:15"}, Row{6000.0f, "100:00"}})
        EXPECT_EQ(UIManager::ConvertFloatToTime(row.seconds), row.text) << row.seconds;
}

TEST_F(HudTest, SurvivalLevelOutsideTheTablesIsLoggedAndStartsWithTheLastLevelsTime) {
    record->_survivalMode = true;
    record->_currentLevel = 19;
    MakeLevelManager();
    MakeHud();
    Step();
    // Exactly one line: the bad level must be reported, but not repeatedly.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_FLOAT_EQ(ui->survivaltimer, 120.0f);
    EXPECT_EQ(survivalTimer->text(), "02:00");
    StepSeconds(1.0f);
    // A start time of zero would risk ending the attempt at once; after a further second it must
    // still be open.
    EXPECT_FALSE(ui->_levelFinished);
}

// ---- pick-up ----

struct CameraCase {
    int startCamera;
    int cameraCount;
    // Camera the switcher is on before the HUD exists; 0 leaves it untouched. Any other value
    // stands for a view that was already changed, which the pick-up has to keep.
    int indexBefore;
    int expectedIndex;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << "setting " << c.startCamera << ", " << c.cameraCount << " cameras, on " << c.indexBefore; }

class StartCameraTest : public HudTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(StartCameraTest, FollowsTheSettingAndTheNumberOfCameras) {
    const CameraCase& c = GetParam();
    record->ChangeGameSettings(START_CAMERA, c.startCamera);
    MakeLevelManager();
    vehicle_test::MakeGround();
    vehicle = MakeVehicle(c.cameraCount);
    // Done before MakeHud, so the pick-up in the first frame already meets the moved camera.
    if (c.indexBefore != 0) Switcher(vehicle)->SetCamera(c.indexBefore);
    MakeHud();
    Step();
    // An assertion that stops the test, since without a pick-up the camera index would say nothing
    // about the setting.
    ASSERT_EQ(ui->_currentVehicleController.get(), vehicle);
    EXPECT_EQ(Switcher(vehicle)->currentCameraIndex(), c.expectedIndex);
}

// Setting 1 goes to index 1 with two cameras and to index 2 with three or four. Setting 2 needs a
// third camera to reach index 1 and otherwise stays at 0. The rows that begin on index 1 or 2 end
// where they began.
INSTANTIATE_TEST_SUITE_P(Settings, StartCameraTest,
                         testing::Values(CameraCase{1, 2, 0, 1},  // inside, two cameras
                                         CameraCase{1, 3, 0, 2},  // inside, three
                                         CameraCase{1, 4, 0, 2},
                                         CameraCase{2, 2, 0, 0},  // no hood camera
                                         CameraCase{2, 3, 0, 1},  // hood
                                         CameraCase{0, 3, 0, 0},  // outside
                                         CameraCase{9, 3, 0, 0},  // unknown setting
                                         CameraCase{1, 3, 1, 1},  // already moved
                                         CameraCase{2, 3, 2, 2},
                                         CameraCase{1, 1, 0, 0}));  // one camera wraps

TEST_F(HudTest, PickUpPutsTheVehicleInNeutralWithTheCreepStoppedAndShowsThePopup) {
    MakeLevelManager();
    vehicle_test::MakeGround();
    vehicle = MakeVehicle(3);
    // A recognisable value set before the pick-up, which has to save it in _baseCreepTorque and
    // then bring the clutch's creep torque to 0.
    vehicle->powertrain.clutch.baseCreepTorque = 640.0f;
    vehicle->powertrain.transmission.ShiftInto(1);  // a vehicle that arrives in gear
    vehicle->brakes.brakeOffThrottleIntensity = 3.0f;
    MakeHud();
    Step();

    ASSERT_EQ(ui->_currentVehicleController.get(), vehicle);
    EXPECT_EQ(vehicle->powertrain.transmission.gear(), 0);
    EXPECT_TRUE(ui->_neutralGearActive);
    EXPECT_FALSE(ui->_driveGearActive || ui->_reverseGearActive || ui->_parkGearActive);
    EXPECT_EQ(SelectedButton(), 2);
    // Clip 6 is the sound of D and N, so a shift to neutral made through the usual gear change
    // would be counted here.
    EXPECT_EQ(GearSoundCount(6), 0);  // silently
    EXPECT_FLOAT_EQ(vehicle->brakes.brakeOffThrottleIntensity, 0.0f);  // auto-hold off
    EXPECT_FLOAT_EQ(ui->_baseCreepTorque, 640.0f);
    EXPECT_FLOAT_EQ(vehicle->powertrain.clutch.creepTorque, 0.0f);
    EXPECT_TRUE(ui->_creepStopped);
    // The pick-up alone does not start the clock. In the vehicle switch test below it is running
    // once the slider has been moved to D.
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(vehicle->steering.parkingSensorBase->gameObject()->activeSelf());
    EXPECT_EQ(ui->_levelManager.get(), FindObjectOfType<LevelManager>());

    // The HUD camera is stacked onto every vehicle camera, once.
    ASSERT_TRUE(ui->_uiOverlayAdded);
    for (auto& cam : Switcher(vehicle)->cameras) {
        auto& stack = cam->GetComponent<Camera>()->cameraStack();
        EXPECT_EQ(std::count(stack.begin(), stack.end(), Ref<Camera>(uiCamera)), 1);
    }
    // Five more frames with the same vehicle: a stacking step that ran again would push the HUD
    // camera a second time and the size below would pass 1.
    Step(5);
    auto& stack = Switcher(vehicle)->cameras[0]->GetComponent<Camera>()->cameraStack();
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HudTest, OverlayCamerasOfTheVehicleGetNoStackAndTheStepRetriesUntilABaseOne) {
    MakeLevelManager();
    vehicle_test::MakeGround();
    vehicle = MakeVehicle(2);
    // An overlay camera cannot carry a stack of its own, so with both views turned into overlays
    // the HUD camera has nowhere to go.
    for (auto& cam : Switcher(vehicle)->cameras)
        cam->GetComponent<Camera>()->SetRenderType(CameraRenderType::Overlay);
    MakeHud();
    Step(3);
    EXPECT_FALSE(ui->_uiOverlayAdded);
    EXPECT_TRUE(Switcher(vehicle)->cameras[0]->GetComponent<Camera>()->cameraStack().empty());

    // Just one of the two views becomes a base camera. That is enough to complete the step, and
    // the size of 1 shows that the three failed frames left nothing behind.
    Camera* cam1 = Switcher(vehicle)->cameras[1]->GetComponent<Camera>();
    cam1->SetRenderType(CameraRenderType::Base);
    Step();
    EXPECT_TRUE(ui->_uiOverlayAdded);
    EXPECT_EQ(cam1->cameraStack().size(), 1u);
}

struct PickUpSettingsCase {
    int sfxLevel;
    int autoHold;
    bool expectSfxShown;
    float expectSfxVolume;  // the player's source; off leaves it as the scene set it
    float expectIntensity;
};

void PrintTo(const PickUpSettingsCase& c, std::ostream* os) { *os << "sfx " << c.sfxLevel << ", auto-hold " << c.autoHold; }

class PickUpSettingsTest : public HudTest,
                           public testing::WithParamInterface<PickUpSettingsCase> {};

TEST_P(PickUpSettingsTest, SoundEffectsAndAutoHold) {
    const PickUpSettingsCase& c = GetParam();
    record->ChangeGameSettings(SFX_LEVEL, c.sfxLevel);
    record->ChangeGameSettings(AUTO_HOLD, c.autoHold);
    MakeLevelManager();
    MakeHud();
    // Start and a further frame pass without a vehicle, which separates what the start does from
    // what the pick-up applies.
    Step(2);
    EXPECT_TRUE(sfx->gameObject()->activeSelf());  // nothing hides it before the pick-up

    vehicle_test::MakeGround();
    vehicle = MakeVehicle();
    Step();
    ASSERT_TRUE(ui->_currentVehicleController);
    EXPECT_EQ(sfx->gameObject()->activeSelf(), c.expectSfxShown);
    EXPECT_FLOAT_EQ(sfx->GetComponent<AudioSource>()->volume(), c.expectSfxVolume);
    EXPECT_FLOAT_EQ(vehicle->brakes.brakeOffThrottleIntensity, c.expectIntensity);
}

// The volume is the level divided by 5, so 3 gives 0.6 and 4 gives 0.8. Level 0 hides the player
// object and leaves its volume at 1.0. Auto-hold 1 gives an intensity of 1, and 0 gives 0.
INSTANTIATE_TEST_SUITE_P(Settings, PickUpSettingsTest,
                         testing::Values(PickUpSettingsCase{0, 1, false, 1.0f, 1.0f},
                                         PickUpSettingsCase{3, 0, true, 0.6f, 0.0f},
                                         PickUpSettingsCase{4, 0, true, 0.8f, 0.0f},
                                         PickUpSettingsCase{5, 1, true, 1.0f, 1.0f}));

TEST_F(HudTest, WithoutAVehicleNothingIsPickedUpAndThePopupStaysHidden) {
    MakeLevelManager();
    MakeHud();
    // The HUD looks for a vehicle frame after frame, so thirty empty frames must pass without a
    // pick-up or a popup.
    Step(30);
    EXPECT_FALSE(ui->_currentVehicleController);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(ui->_uiOverlayAdded);
}

TEST_F(HudTest, AHudWithNothingWiredRunsAnAttempt) {
    MakeLevelManager();
    vehicle_test::MakeGround();
    vehicle = MakeVehicle();
    // MakeVehicle always attaches a sensor set; it is removed here so that the pick-up also runs
    // without one.
    vehicle->steering.parkingSensorBase = nullptr;
    MakeHud(false);
    Step();
    ASSERT_EQ(ui->_currentVehicleController.get(), vehicle);
    ui->SwitchGear();  // no slider
    ui->SwitchGearToReverse();
    ui->SwitchGearToDrive();
    // The last gear chosen, hence the park check after the wait. The buttons, the outline and the
    // sound player are missing as well, and none of these calls may log an error.
    ui->SwitchGearToParking();
    ui->OutlineParkButton();
    StepSeconds(1.0f);
    EXPECT_TRUE(ui->_parkGearActive);
    EXPECT_TRUE(ui->_timerStarted);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(HudTest, PickUpWithoutALevelManagerIsLogged) {
    vehicle_test::MakeGround();
    vehicle = MakeVehicle();
    MakeHud();
    Step();
    // The missing level manager does not stop the pick-up: the vehicle is kept, and one error is
    // logged.
    EXPECT_EQ(ui->_currentVehicleController.get(), vehicle);
    EXPECT_FALSE(ui->_levelManager);
    EXPECT_EQ(ErrorCount(), 1);
}

// ---- vehicle switch ----

TEST_F(HudTest, AfterAVehicleSwitchTheNextFramePicksUpTheNewVehicleInNeutral) {
    StartAttempt();
    VehicleController* first = vehicle;
    // Placed 10 units to the side so that the two cars do not overlap.
    VehicleController* second = MakeVehicle(2, {10, 0.1f, 0});
    second->powertrain.transmission.ShiftInto(1);  // left in gear when it was last driven
    // SetValue notifies the listener, which calls SwitchGear at once. The first car is therefore
    // in gear 1 without a frame in between, and releasing it has something to undo.
    slider->SetValue(SLIDER_D);
    ASSERT_EQ(first->powertrain.transmission.gear(), 1);
    // Hidden by hand, because the first pick-up has already shown it; seeing it again proves that
    // the second pick-up did so too.
    popup->SetActive(false);

    // The old car is released here, before the active vehicle changes: the reference is dropped,
    // the gear goes to neutral and its sensors are hidden, all without a frame.
    ui->OnSwitchVehicle();
    EXPECT_FALSE(ui->_currentVehicleController);
    EXPECT_EQ(first->powertrain.transmission.gear(), 0);
    EXPECT_FALSE(first->steering.parkingSensorBase->gameObject()->activeSelf());
    VehicleController::SetActiveVehicle(second);
    // Moving the slider to D belongs to the same clip, so the count is compared with this baseline
    // and not with zero.
    const int soundsBefore = GearSoundCount(6);

    Step();
    EXPECT_EQ(ui->_currentVehicleController.get(), second);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(second->powertrain.transmission.gear(), 0);
    EXPECT_TRUE(ui->_neutralGearActive);
    EXPECT_EQ(SelectedButton(), 2);
    EXPECT_EQ(GearSoundCount(6), soundsBefore);
    EXPECT_TRUE(second->steering.parkingSensorBase->gameObject()->activeSelf());
    // The HUD camera was stacked once, onto the first vehicle's cameras.
    EXPECT_TRUE(Switcher(second)->cameras[0]->GetComponent<Camera>()->cameraStack().empty());
    EXPECT_TRUE(ui->_timerStarted);  // the clock is not the vehicle's
}

// ---- finished attempt ----

TEST_F(HudTest, AFinishedAttemptRunsNoClockAndPicksUpNothing) {
    MakeLevelManager();
    MakeHud();
    Step();
    // Set by hand so that the clock would run if _levelFinished did not hold it. The start has
    // already had its frame above.
    ui->_timerStarted = true;
    ui->_levelFinished = true;
    vehicle_test::MakeGround();
    // The vehicle appears after the attempt has ended, so a pick-up in the following frames could
    // only come from ignoring the finished flag.
    vehicle = MakeVehicle();
    Step(30);
    EXPECT_FALSE(ui->_currentVehicleController);
    EXPECT_FLOAT_EQ(ui->timer, 0.0f);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(HudTest, TheMirrorFlagsOfTheRecordFollowTheMirrorsEveryFrame) {
    StartAttempt();
    // Switched directly on the object, not through the HUD, so the record can learn of it only
    // from the HUD's look at the mirrors in the next frame.
    rearMirror->SetActive(true);
    Step();
    EXPECT_TRUE(record->_showingRearMirror);
    EXPECT_FALSE(record->_showingSideMirrors);
    // Both mirrors change before one frame, so one flag has to fall while the other rises; a flag
    // that was merely set and never cleared would fail here.
    rearMirror->SetActive(false);
    sideMirrors->SetActive(true);
    Step();
    EXPECT_FALSE(record->_showingRearMirror);
    EXPECT_TRUE(record->_showingSideMirrors);
}

}  // namespace
}  // namespace velbrook::hud_test
