// Mirrors, the orbit camera's distance and the trailer hitch button.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::hud_test {
namespace {

// Checks which mirrors the HUD shows, how far it pulls the orbit camera back and how the trailer
// hitch button behaves. A test builds an attempt through StartAttempt, StartTrailerAttempt or by
// hand, then moves the gear slider, switches cameras or calls the HUD directly, and steps frames
// so that the HUD can respond. Mirrors and ClockY read the outcome from the scene objects.
// Permissions and saved zooms travel through the shared record, so a value a new HUD should pick
// up has to be in the record before MakeHud.
class CamerasTest : public HudTest {
protected:
    /// Mirrors shown now: rear, side, container.
    std::string Mirrors() const {
        // Each object has a fixed place, with a dash when it is hidden: rear mirror and container
        // without the side mirrors read "R-C". One comparison thus also catches a mirror that
        // shows when it should not.
        return std::string(rearMirror->activeSelf() ? "R" : "-") +
               (sideMirrors->activeSelf() ? "S" : "-") + (mirrors->activeSelf() ? "C" : "-");
    }
    // The clock's local height: 0 at rest, -150 while it makes room for the mirrors.
    float ClockY() const { return survivalMovable->transform()->localPosition().y; }

    /// A trailer level: the car carries a hitch and a hidden tow ball; with `trailerBehind` a
    /// trailer's drawbar rests inside the hitch.
    void StartTrailerAttempt(bool trailerBehind) {
        // Mode 2 is the trailer level type; it is in the record before the level manager and the
        // HUD are made.
        record->_currentMode = 2;
        MakeLevelManager();
        vehicle_test::MakeGround()->SetTag("Road");
        vehicle = MakeVehicle();
        GameObject* h = GameObject::Create("Hitch");
        h->transform()->SetParent(vehicle->transform(), false);
        h->transform()->SetLocalPosition({0, 0.5f, -2.4f});
        auto* trigger = h->AddComponent<BoxCollider>();
        // A trigger reports an overlap without pushing back, so the drawbar can rest inside the
        // box.
        trigger->SetIsTrigger(true);
        trigger->SetSize({0.8f, 1.0f, 0.8f});
        hitch = h->AddComponent<TrailerHitch>();
        towBall = Panel("TowBall");
        towBall->transform()->SetParent(h->transform(), false);
        vehicle->steering.trailerTowObject = towBall;
        if (trailerBehind) vehicle_test::MakeTrailer();
        MakeHud();
        // These fields can be filled only once MakeHud has set ui; the Step below then gives the
        // HUD a frame with them in place.
        ui->_trailerAttachButtonBase = hitchButton = Panel("TrailerAttachButton");
        ui->_trailerAttachButtonDisconnected = hitchInRange = Panel("Disconnected");
        ui->_trailerAttachButtonOutline = hitchOutline = Panel("Outline");
        Step();
    }

    TrailerHitch* hitch = nullptr;
    GameObject* towBall = nullptr;
    GameObject* hitchButton = nullptr;
    GameObject* hitchInRange = nullptr;
    GameObject* hitchOutline = nullptr;
};

// ---- mirrors ----

TEST_F(CamerasTest, OutsideTheMirrorsFollowReverseAndMoveTheSurvivalClock) {
    StartAttempt();
    survivalBase->SetActive(true);
    ui->_canShowRearMirror = ui->_canShowSideMirrors = true;
    slider->SetValue(SLIDER_D);
    Step();
    // With the outside camera permission alone is not enough: in drive all three stay hidden.
    EXPECT_EQ(Mirrors(), "---");
    EXPECT_FALSE(record->_showingRearMirror);
    slider->SetValue(SLIDER_R);
    Step();
    EXPECT_EQ(Mirrors(), "RSC");
    EXPECT_FLOAT_EQ(ClockY(), -150.0f);
    EXPECT_TRUE(record->_showingRearMirror);
    EXPECT_TRUE(record->_showingSideMirrors);
    slider->SetValue(SLIDER_D);
    Step();
    EXPECT_EQ(Mirrors(), "---");
    EXPECT_FLOAT_EQ(ClockY(), 0.0f);
}

// The gear stays in drive throughout, which would hide the mirrors from outside. The side mirrors
// are refused first, so the container shows with the rear mirror alone, and are then permitted.
TEST_F(CamerasTest, InsideThePermittedMirrorsShowInAnyGear) {
    StartAttempt();
    ui->_canShowRearMirror = true;
    ui->_canShowSideMirrors = false;
    slider->SetValue(SLIDER_D);
    Switcher(vehicle)->NextCamera();  // the inside camera
    Step();
    EXPECT_EQ(Mirrors(), "R-C");
    ui->_canShowSideMirrors = true;
    Step();
    EXPECT_EQ(Mirrors(), "RSC");
}

TEST_F(CamerasTest, TheTogglesFlipThePermissionsForThisAndTheNextAttempt) {
    StartAttempt();
    ui->_canShowRearMirror = true;
    Switcher(vehicle)->NextCamera();  // the inside camera
    Step();
    ASSERT_EQ(Mirrors(), "R-C");
    ui->ToggleRearMirror();  // shown: off
    EXPECT_FALSE(record->_canShowRearMirror);
    Step();
    EXPECT_EQ(Mirrors(), "--C");

    // From outside in drive the mirrors stay hidden even when permitted, so the effect of the next
    // two toggles is read from the record's flags.
    Switcher(vehicle)->NextCamera();  // back outside
    slider->SetValue(SLIDER_D);
    Step();
    ASSERT_EQ(Mirrors(), "---");
    ui->ToggleRearMirror();  // hidden: on
    ui->ToggleSideMirrors();
    EXPECT_TRUE(record->_canShowRearMirror);
    EXPECT_TRUE(record->_canShowSideMirrors);

    // The next attempt starts with the record's permissions.
    UIManager* next = MakeHud();
    Step();
    EXPECT_TRUE(next->_canShowRearMirror);
    EXPECT_TRUE(next->_canShowSideMirrors);
}

TEST_F(CamerasTest, WithoutAnRButtonReverseReadsAsNotSelected) {
    StartAttempt();
    ui->_canShowRearMirror = true;
    slider->SetValue(SLIDER_R);
    Step();
    ASSERT_EQ(Mirrors(), "R-C");
    // One entry is left, so reverse's button at index 1 is gone while the slider still stands at
    // reverse. The mirrors must hide, and the short list must not cause a logged error.
    ui->_gearChangeButtons.resize(1);
    Step();
    EXPECT_EQ(Mirrors(), "---");
    EXPECT_EQ(ErrorCount(), 0);
}

// ---- camera distance ----

TEST_F(CamerasTest, ReverseAndTowingCorrectionsAddUp) {
    StartTrailerAttempt(true);
    // A press counts only with a trailer in range, so frames run until the hitch has found it.
    StepUntil([&] { return hitch->trailerInRange; }, 30);
    ui->TrailerAttach();
    // The towing correction takes about a second to reach 2.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(rig->distanceCorrection, 2.0f);
    slider->SetValue(SLIDER_R);
    // Reverse adds its own 2 in about half a second: 2 + 2 = 4.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(rig->distanceCorrection, 4.0f);
    slider->SetValue(SLIDER_D);
    StepSeconds(0.25f);
    // Only reverse's share shrinks, so partway back the sum is still above towing's 2.
    EXPECT_GT(rig->distanceCorrection, 2.0f);
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(rig->distanceCorrection, 2.0f);
}

// One row of the saved zoom test: the level mode, the four distances in the record and the
// distance the rig should end with. The saved values differ within a row, so a distance taken from
// the wrong vehicle type shows up.
struct ZoomCase {
    const char* name;
    int mode;
    float car, trailer, truck, bus;
    float expectDistance;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// ZoomCase; a failure then prints the case's name instead of the struct's bytes.
void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedZoomTest : public CamerasTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(SavedZoomTest, TheLevelTypesSavedDistanceIsAppliedWhenTheRigIsTaken) {
    const ZoomCase& c = GetParam();
    record->_currentMode = c.mode;
    record->SetCurrentUserCameraZoom(c.car);
    record->SetCurrentUserCameraZoomTrailer(c.trailer);
    record->SetCurrentUserCameraZoomTruck(c.truck);
    record->SetCurrentUserCameraZoomBus(c.bus);
    MakeLevelManager();
    vehicle_test::MakeGround();
    vehicle = MakeVehicle();
    MakeHud();
    // With the field empty and the rig tagged as the main camera, the HUD has to find the rig
    // itself, and that is the moment the saved distance is applied.
    ui->_cmd = nullptr;
    rig->gameObject()->AddComponent<Camera>();
    rig->gameObject()->SetTag("MainCamera");
    // 6 is what remains when no saved distance applies. The 1.5 below is nonzero so that the frame
    // that skips the correction can be told from the one that applies it.
    rig->distance = 6.0f;
    ui->_reverseCameraCorrectionCurrent = 1.5f;
    Step();
    ASSERT_EQ(ui->_cmd.get(), rig);
    EXPECT_FLOAT_EQ(rig->distance, c.expectDistance);
    EXPECT_FLOAT_EQ(rig->distanceCorrection, 0.0f);  // not in the frame it was taken
    rig->distance = 7.0f;                            // the player zooms: not applied again
    Step();
    EXPECT_FLOAT_EQ(rig->distance, 7.0f);
    EXPECT_FLOAT_EQ(rig->distanceCorrection, 1.5f);
}

// Modes 1 to 4 pick the car, trailer, truck and bus value in turn. A saved 0 counts as nothing
// saved, so mode 2 with a trailer value of 0 leaves the rig at 6; mode 5 uses none of the four and
// leaves it at 6 too.
INSTANTIATE_TEST_SUITE_P(LevelTypes, SavedZoomTest,
                         testing::Values(ZoomCase{"Car", 1, 8, 9, 10, 11, 8},
                                         ZoomCase{"Trailer", 2, 8, 9, 10, 11, 9},
                                         ZoomCase{"Truck", 3, 8, 9, 10, 11, 10},
                                         ZoomCase{"Bus", 4, 8, 9, 10, 11, 11},
                                         ZoomCase{"SavedZeroKeepsTheScenes", 2, 8, 0, 10, 11, 6},
                                         ZoomCase{"FreeDriveHasNone", 5, 8, 9, 10, 11, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamerasTest, TheRigIsTakenOnlyAfterThePickUpAndNotOnceTheAttemptEnds) {
    record->SetCurrentUserCameraZoom(8.0f);
    MakeHud();
    ui->_cmd = nullptr;
    rig->gameObject()->AddComponent<Camera>();
    rig->gameObject()->SetTag("MainCamera");
    Step(3);
    EXPECT_FALSE(ui->_cmd);  // no vehicle, no level manager yet
    // The flag goes up before the level manager is handed over, so no frame sees a manager
    // together with a running attempt.
    ui->_levelFinished = true;
    ui->_levelManager = MakeLevelManager();
    Step();
    EXPECT_FALSE(ui->_cmd);
}

// ---- hitch ----

TEST_F(CamerasTest, ATrailerLevelShowsTheHitchButtonAndTowBallAndLightsItInRange) {
    StartTrailerAttempt(false);
    EXPECT_TRUE(hitchButton->activeSelf());
    EXPECT_TRUE(towBall->activeSelf());
    Step(3);
    EXPECT_FALSE(hitchInRange->activeSelf());
    ui->TrailerAttach();  // nothing in range: nothing happens
    Step();
    EXPECT_TRUE(hitchButton->activeSelf());
    EXPECT_FLOAT_EQ(ui->_trailerCorrection, 0.0f);
    // With no trailer attached, reverse still switches the rear sensor on; after an attachment it
    // does not, as the next test shows.
    slider->SetValue(SLIDER_R);
    EXPECT_TRUE(Sensors(vehicle)->_rearSensor->activeSelf());
}

TEST_F(CamerasTest, PressingTheHitchInRangeHidesItForGoodPullsTheCameraBackAndSetsTrailerMode) {
    StartTrailerAttempt(true);
    ASSERT_TRUE(StepUntil([&] { return hitchInRange->activeSelf(); }, 30));
    EXPECT_TRUE(hitchOutline->activeSelf());
    ui->TrailerAttach();
    EXPECT_FALSE(hitchButton->activeSelf());
    // The target jumps to 2 with the press, while the current value follows over about a second:
    // near the middle after 0.5 s, finished by 1.1 s.
    EXPECT_FLOAT_EQ(ui->_trailerCorrection, 2.0f);
    StepSeconds(0.5f);
    EXPECT_GT(ui->_trailerCorrectionCurrent, 0.5f);
    EXPECT_LT(ui->_trailerCorrectionCurrent, 1.5f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(ui->_trailerCorrectionCurrent, 2.0f);
    // Checked again after more than a second of frames, because the button must not come back
    // after the press.
    EXPECT_FALSE(hitchButton->activeSelf());
    slider->SetValue(SLIDER_R);  // trailer mode: the rear sensor stays off
    EXPECT_FALSE(Sensors(vehicle)->_rearSensor->activeSelf());
    EXPECT_TRUE(Sensors(vehicle)->_frontSensor->activeSelf());
}

}  // namespace
}  // namespace velbrook::hud_test
