// The gear selector, the level clock's start, the reversing camera correction, creep and
// auto-hold.
#include <gtest/gtest.h>

#include "platform/vehicle/VehicleController.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::hud_test {
namespace {

// Checks what a gear change does at once and what follows over later frames. The numbers match the
// order of the HUD's gear flags and gear buttons, so one value can be compared with both HudGear
// and SelectedButton. Tests move the slider, whose value falls into the band of a gear, or call
// the HUD's switch methods. Buttons, transmission, sounds, sensors and mirrors can be read
// straight after the shift, while the running clock, the camera correction and the creep need
// frames to pass.
enum Gear { P = 0, R = 1, N = 2, D = 3 };

// Short readers for the HUD's gear flags and the vehicle's clutch and brake values. HudGear needs
// only the HUD; the other helpers go through vehicle, so they can be used only once it exists.
class DrivingTest : public HudTest {
protected:
    /// The gear the HUD last selected, -1 for none, -2 for several.
    int HudGear() const {
        const bool flags[] = {ui->_parkGearActive, ui->_reverseGearActive, ui->_neutralGearActive,
                              ui->_driveGearActive};
        // The first flag found gives its index and a further one turns the result into -2, which
        // then sticks. Reverse and neutral together go from -1 to 1 to -2, so a flag left set by
        // an earlier gear cannot pass for a valid one.
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (flags[i]) found = found == -1 ? i : -2;
        return found;
    }
    // Zero while the creep is stopped, equal to Base() while the vehicle creeps.
    float Creep() const { return vehicle->powertrain.clutch.creepTorque; }
    float Intensity() const { return vehicle->brakes.brakeOffThrottleIntensity; }
    float Base() const { return vehicle->powertrain.clutch.baseCreepTorque; }
    /// The pedals as the creep step reads them.
    void Pedals(float throttle, float brake) {
        // Tests call this once and then step for seconds, so the values must hold from frame to
        // frame; that is why automatic input goes off before they are written.
        vehicle->input.autoSetInput = false;
        vehicle->input.throttle = throttle;
        vehicle->input.brakes = brake;
    }
};

TEST_F(DrivingTest, SliderBandsSelectTheGears) {
    StartAttempt();
    slider->SetMaxValue(1.5f);  // room to go past the last band
    struct Row {
        float value;
        int gear;
        int transmission;
        int clip;  // the sound of a shift, -1 for none
    };
    // Each row starts from the gear the one before it left, the first from the pick-up's neutral,
    // so the order matters. 0.2 is still drive and 0.21 neutral; 0.65 is still reverse and 0.66
    // parking. 0.43 stays in neutral and is silent. 1.2 lies past the last band and reads as
    // drive, silent because 0.0 had already selected it.
    const Row rows[] = {
        {0.2f, D, 1, 6},    {0.21f, N, 0, 6}, {0.43f, N, 0, -1},  {0.65f, R, -1, 7},
        {0.66f, P, 0, 7},   {1.0f, P, 0, -1}, {0.0f, D, 1, 6},    {1.2f, D, 1, -1},
        {0.5f, R, -1, 7},   {0.3f, N, 0, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // Counted before the move, so the checks see only the sounds this row adds.
        const int d = GearSoundCount(6), r = GearSoundCount(7);
        // The shift happens inside this call: the checks below run before the row's Step.
        slider->SetValue(row.value);
        EXPECT_EQ(HudGear(), row.gear);
        EXPECT_EQ(SelectedButton(), row.gear);
        EXPECT_EQ(vehicle->powertrain.transmission.gear(), row.transmission);
        // Arriving in drive or neutral plays sound 6, arriving in reverse or parking sound 7.
        EXPECT_EQ(GearSoundCount(6) - d, row.clip == 6 ? 1 : 0);
        EXPECT_EQ(GearSoundCount(7) - r, row.clip == 7 ? 1 : 0);
        Step();
    }
}

TEST_F(DrivingTest, MovingInsideOneBandRepeatsNothing) {
    StartAttempt();
    slider->SetValue(0.05f);
    StepSeconds(1.2f);
    ASSERT_FLOAT_EQ(Creep(), Base());  // creeping since the shift
    // Still within drive's band, which reaches to 0.2; the direct call then asks for drive once
    // more.
    slider->SetValue(0.15f);
    ui->SwitchGearToDrive();
    Step();
    EXPECT_EQ(GearSoundCount(6), 1);
    EXPECT_FLOAT_EQ(Creep(), Base());  // a repeated shift would have stopped the creep
    EXPECT_FALSE(ui->_creepStopped);
}

TEST_F(DrivingTest, TheOverlayBlocksTheSliderButNotADirectCall) {
    StartAttempt();
    // Raised after the pick-up, so the HUD is already in neutral and has to stay there when the
    // slider moves.
    overlay->SetActive(true);
    slider->SetValue(SLIDER_D);
    EXPECT_EQ(HudGear(), N);
    EXPECT_EQ(vehicle->powertrain.transmission.gear(), 0);
    EXPECT_EQ(GearSoundCount(6), 0);
    ui->SwitchGearToReverse();
    EXPECT_EQ(HudGear(), R);
    EXPECT_EQ(vehicle->powertrain.transmission.gear(), -1);
}

TEST_F(DrivingTest, GearCallsBeforeThePickUpAreIgnored) {
    // No vehicle is made here, so the calls find nothing to shift and must leave gear flags, clock
    // and sounds untouched.
    MakeLevelManager();
    MakeHud();
    Step();
    ui->SwitchGearToDrive();
    ui->SwitchGearToReverse();
    ui->SwitchGearToParking();
    ui->SwitchGearToNeutral(true);
    EXPECT_EQ(HudGear(), -1);
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_EQ(GearSoundCount(6) + GearSoundCount(7), 0);
}

TEST_F(DrivingTest, PickUpInNeutralThenDriveStartsTheLevelClock) {
    record->_currentLevel = 3;  // the drive hint shows on the first car levels
    StartAttempt();
    ASSERT_TRUE(driveOutline->activeSelf());
    EXPECT_EQ(HudGear(), N);
    StepSeconds(1.0f);
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_FLOAT_EQ(ui->timer, 0.0f);

    slider->SetValue(SLIDER_D);
    // No frame has run since the slider moved: the shift itself starts the clock.
    EXPECT_TRUE(ui->_timerStarted);
    EXPECT_FALSE(driveOutline->activeSelf());
    EXPECT_EQ(vehicle->powertrain.transmission.gear(), 1);
    StepSeconds(1.0f);
    EXPECT_NEAR(ui->timer, 1.0f, 0.02f);
}

TEST_F(DrivingTest, OnlyDriveAndReverseStartTheClockAndNeutralKeepsItRunning) {
    StartAttempt();
    slider->SetValue(SLIDER_P);
    Step(10);
    slider->SetValue(SLIDER_N);
    Step(10);
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_FLOAT_EQ(ui->timer, 0.0f);

    slider->SetValue(SLIDER_R);
    EXPECT_TRUE(ui->_timerStarted);
    // From here the half seconds in reverse, neutral and parking all count: 3 * 0.5 = 1.5.
    StepSeconds(0.5f);
    slider->SetValue(SLIDER_N);
    StepSeconds(0.5f);
    slider->SetValue(SLIDER_P);
    StepSeconds(0.5f);
    EXPECT_TRUE(ui->_timerStarted);
    EXPECT_NEAR(ui->timer, 1.5f, 0.05f);
}

TEST_F(DrivingTest, ReverseTweensTheCameraCorrectionAndDriveTakesItBack) {
    StartAttempt();
    slider->SetValue(SLIDER_R);
    StepSeconds(0.25f);
    // The correction runs from 0 to 2 in about half a second, so it is near 1 after 0.25 s and has
    // ended after 0.55 s.
    EXPECT_NEAR(ui->_reverseCameraCorrectionCurrent, 1.0f, 0.15f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ui->_reverseCameraCorrectionCurrent, 2.0f);

    slider->SetValue(SLIDER_N);  // neutral leaves it
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(ui->_reverseCameraCorrectionCurrent, 2.0f);

    slider->SetValue(SLIDER_D);
    StepSeconds(0.25f);
    EXPECT_NEAR(ui->_reverseCameraCorrectionCurrent, 1.0f, 0.15f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ui->_reverseCameraCorrectionCurrent, 0.0f);
}

TEST_F(DrivingTest, ReverseShowsThePermittedMirrorsAndMovesTheSurvivalClock) {
    StartAttempt();
    survivalBase->SetActive(true);
    ui->_canShowRearMirror = true;
    ui->_canShowSideMirrors = true;

    // The mirrors are read without a Step in between, so the shift has to set them itself and not
    // leave it to the next frame.
    slider->SetValue(SLIDER_R);
    EXPECT_TRUE(mirrors->activeSelf());
    EXPECT_TRUE(rearMirror->activeSelf());
    EXPECT_TRUE(sideMirrors->activeSelf());
    EXPECT_FLOAT_EQ(survivalMovable->transform()->localPosition().y, -150.0f);

    slider->SetValue(SLIDER_D);  // camera outside: all hidden
    EXPECT_FALSE(mirrors->activeSelf());
    EXPECT_FALSE(rearMirror->activeSelf());
    EXPECT_FALSE(sideMirrors->activeSelf());
    EXPECT_FLOAT_EQ(survivalMovable->transform()->localPosition().y, 0.0f);

    // With neither mirror permitted, reverse still shows the container, but the clock stays at 0.
    ui->_canShowRearMirror = false;
    ui->_canShowSideMirrors = false;
    slider->SetValue(SLIDER_R);
    EXPECT_TRUE(mirrors->activeSelf());
    EXPECT_FALSE(rearMirror->activeSelf());
    EXPECT_FALSE(sideMirrors->activeSelf());
    EXPECT_FLOAT_EQ(survivalMovable->transform()->localPosition().y, 0.0f);

    // Seen from inside the vehicle the mirrors stay whatever the gear.
    Switcher(vehicle)->SetCamera(1);
    // The loop below means something only if the camera really is inside; from outside these gears
    // hide the mirrors.
    ASSERT_TRUE(vehicle->cameraInsideVehicle);
    for (float v : {SLIDER_N, SLIDER_D, SLIDER_P}) {
        slider->SetValue(v);
        EXPECT_TRUE(mirrors->activeSelf());
    }
}

TEST_F(DrivingTest, NeutralAndParkingHideTheMirrorsAsDriveDoes) {
    StartAttempt();
    survivalBase->SetActive(true);
    ui->_canShowRearMirror = true;
    ui->_canShowSideMirrors = true;
    for (float v : {SLIDER_D, SLIDER_N, SLIDER_P}) {
        SCOPED_TRACE(v);
        // Back to reverse in each round, so that the gear under test starts with the mirrors shown
        // and the clock at -150 and has something to undo.
        slider->SetValue(SLIDER_R);
        ASSERT_TRUE(mirrors->activeSelf());
        ASSERT_FLOAT_EQ(survivalMovable->transform()->localPosition().y, -150.0f);
        slider->SetValue(v);
        EXPECT_FALSE(mirrors->activeSelf());
        EXPECT_FALSE(rearMirror->activeSelf());
        EXPECT_FALSE(sideMirrors->activeSelf());
        EXPECT_FLOAT_EQ(survivalMovable->transform()->localPosition().y, 0.0f);
    }
}

TEST_F(DrivingTest, GearsSwitchTheParkingSensors) {
    StartAttempt();
    GameObject* front = Sensors(vehicle)->_frontSensor.get();
    GameObject* rear = Sensors(vehicle)->_rearSensor.get();
    // The pick-up's neutral switched both off.
    EXPECT_FALSE(front->activeSelf());
    EXPECT_FALSE(rear->activeSelf());
    struct Row {
        float slider;
        bool front;
        bool rear;
    };
    // Parking keeps what the gear before it set, so it is tried after drive, where only the front
    // sensor is on, and after reverse, where both are. Neutral comes last, while both are on, so
    // that switching them off can be seen.
    for (Row row : {Row{SLIDER_R, true, true}, Row{SLIDER_D, true, false},
                    Row{SLIDER_P, true, false},  // parking leaves them
                    Row{SLIDER_R, true, true}, Row{SLIDER_P, true, true},
                    Row{SLIDER_N, false, false}}) {
        SCOPED_TRACE(row.slider);
        slider->SetValue(row.slider);
        EXPECT_EQ(front->activeSelf(), row.front);
        EXPECT_EQ(rear->activeSelf(), row.rear);
    }
}

TEST_F(DrivingTest, BrakeOffThrottleIntensityWithAutoHoldOff) {
    StartAttempt();
    // A value that no check below expects, so reverse's 0 has to come from the shift.
    vehicle->brakes.brakeOffThrottleIntensity = 3.0f;
    slider->SetValue(SLIDER_R);
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
    slider->SetValue(SLIDER_P);
    EXPECT_FLOAT_EQ(Intensity(), 5.0f);
    slider->SetValue(SLIDER_N);
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
    // Raises the intensity to 5 again, so that drive has something to clear.
    slider->SetValue(SLIDER_P);
    slider->SetValue(SLIDER_D);
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
}

TEST_F(DrivingTest, AutoHoldKeepsParkingsIntensityUntilTheThrottle) {
    // Written before StartAttempt, so the setting already holds when the vehicle is picked up.
    record->ChangeGameSettings(AUTO_HOLD, 1);
    StartAttempt();
    Pedals(0, 0);
    slider->SetValue(SLIDER_P);
    slider->SetValue(SLIDER_D);
    // With auto-hold off the creep returns a second after the shift; two seconds without it show
    // that the hold, not a short wait, keeps it at zero.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Intensity(), 5.0f);
    EXPECT_FLOAT_EQ(Creep(), 0.0f);
    Pedals(0.3f, 0);
    Step();
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
    EXPECT_FLOAT_EQ(Creep(), Base());
    slider->SetValue(SLIDER_N);  // a shift leaves the intensity as it was
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
}

TEST_F(DrivingTest, CreepTimelineWithAutoHoldOff) {
    StartAttempt();
    Pedals(0, 0);
    slider->SetValue(SLIDER_D);
    // 0.9 s and then 1.1 s after the shift enclose the one-second delay from both sides.
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(Creep(), 0.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Creep(), Base());  // a second after the shift

    Pedals(0, 0.5f);
    Step();
    EXPECT_FLOAT_EQ(Creep(), 0.0f);  // braking stops it at once
    // Twice the delay passes with the brake down, so the wait does not bring the creep back during
    // braking.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Creep(), 0.0f);
    Pedals(0, 0);
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(Creep(), 0.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Creep(), Base());  // back a second after the release
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);

    // One frame of braking stops the creep again; the throttle then has a single frame to restore
    // it, far less than the delay.
    Pedals(0, 1);
    Step();
    Pedals(0.4f, 0);
    Step();
    EXPECT_FLOAT_EQ(Creep(), Base());  // the throttle brings it back at once

    // Neutral and parking: the pedals change nothing.
    for (float gear : {SLIDER_N, SLIDER_P}) {
        slider->SetValue(gear);
        Pedals(0.4f, 0);
        // Long enough for both ways back to creep, the throttle's immediate one and the one-second
        // delay, so the zero shows that neither works in these gears.
        StepSeconds(1.5f);
        EXPECT_FLOAT_EQ(Creep(), 0.0f);
        EXPECT_TRUE(ui->_creepStopped);
    }
}

TEST_F(DrivingTest, AutoHoldHoldsAStoppedVehicleUntilTheThrottle) {
    record->ChangeGameSettings(AUTO_HOLD, 1);
    StartAttempt();
    Pedals(0, 0);
    StepSeconds(0.5f);  // settle on the springs
    slider->SetValue(SLIDER_D);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Intensity(), 1.0f);  // held from the pick-up
    EXPECT_FLOAT_EQ(Creep(), 0.0f);

    Pedals(1, 0);
    Step();
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
    EXPECT_FLOAT_EQ(Creep(), Base());
    StepSeconds(1.5f);
    // The braking part needs a vehicle in motion; from a standstill the loop would end in its
    // first frame.
    ASSERT_GT(vehicle->speed(), 1.0f);

    // Braking from speed: the creep goes on until the vehicle is all but stopped.
    Pedals(0, 1);
    bool held = false;
    int framesStillCreeping = 0;
    // Each frame is judged by the speed after its step: at 0.1 or above the creep must be full and
    // the hold off, and the first frame below 0.1 ends the loop. The limit of 600 frames makes a
    // vehicle that does not stop fail the ASSERT below instead of looping forever.
    for (int frame = 0; frame < 600 && !held; ++frame) {
        Step();
        if (vehicle->speed() >= 0.1f) {
            ASSERT_FLOAT_EQ(Creep(), Base()) << "frame " << frame;
            ASSERT_FLOAT_EQ(Intensity(), 0.0f) << "frame " << frame;
            ++framesStillCreeping;
        } else {
            held = true;
        }
    }
    ASSERT_TRUE(held);
    // Makes sure the checks inside the loop ran on more than five frames and were not skipped by
    // an instant stop.
    EXPECT_GT(framesStillCreeping, 5);
    // The hold uses 1, unlike parking, which sets 5.
    EXPECT_FLOAT_EQ(Intensity(), 1.0f);
    EXPECT_FLOAT_EQ(Creep(), 0.0f);

    Pedals(0, 0);  // released brake: still held
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Intensity(), 1.0f);
    EXPECT_FLOAT_EQ(Creep(), 0.0f);
    EXPECT_LT(vehicle->speed(), 0.1f);

    // A fifth of the throttle is enough to release the hold, and within one frame.
    Pedals(0.2f, 0);
    Step();
    EXPECT_FLOAT_EQ(Intensity(), 0.0f);
    EXPECT_FLOAT_EQ(Creep(), Base());
}

}  // namespace
}  // namespace velbrook::hud_test
