/*
 * Drives a parking sensor set mounted on a car through simulated frames and checks which of its
 * objects are switched on, how loud it beeps and what its distance meter shows. A typical test
 * builds the car and the set, steps once so that the set starts, then changes speed, gear or
 * obstacles and steps again before looking. The fixture's car and s are shared by the helpers and
 * the tests, and are filled only once Build has run. Calls on the set act at once, whereas the
 * speed rule and the meter need frames to pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/sensors/SensorScene.h"
#include "tests/support/EngineFixture.h"

namespace sensor_test {
namespace {

using testing_support::EngineFixture;

class ParkingSensorBaseTest : public EngineFixture {
protected:
    // Called by the tests and not by SetUp, so that they can first choose options, store a sound
    // level or create another car.
    void Build(SensorSetOptions options = {}) {
        car = MakeCar();
        s = MakeSensorSet(car->transform(), "Sensors", options);
    }

    // Reads the object's own switch, so an object under a switched-off parent can still count as
    // on.
    static bool On(const GameObject* go) { return go->activeSelf(); }

    VehicleController* car = nullptr;
    SensorSet s;
};

TEST_F(ParkingSensorBaseTest, StartShowsTheVisualsOfTheZonesItHas) {
    Build({.front = false});
    Step();
    EXPECT_TRUE(On(s.rearVisual));
    EXPECT_TRUE(On(s.parent));
    EXPECT_FALSE(On(s.offState));
}

struct VolumeCase {
    int level;
    bool sourcesOn;
    // Checked only when sourcesOn is true. Otherwise each level adds 0.1, so level 3 gives 0.3.
    float volume;
};
class BeepVolumeTest : public ParkingSensorBaseTest,
                       public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(BeepVolumeTest, SoundEffectLevelSetsTheBeepVolumeAtStart) {
    // The level has to be stored before the set starts, because that is when it is read.
    Record().ChangeGameSettings(4, GetParam().level);
    Build();
    Step();
    // Level 0 switches the source objects off instead of playing them at zero volume.
    EXPECT_EQ(On(s.rearSource->gameObject()), GetParam().sourcesOn);
    EXPECT_EQ(On(s.frontSource->gameObject()), GetParam().sourcesOn);
    if (GetParam().sourcesOn) {
        EXPECT_FLOAT_EQ(s.rearSource->volume(), GetParam().volume);
        EXPECT_FLOAT_EQ(s.frontSource->volume(), GetParam().volume);
    }
    // Set only at the start.
    Record().ChangeGameSettings(4, 2);
    // Level 2 appears in none of the cases, so a set that read the level again would show up as
    // 0.2.
    Step(5);
    if (GetParam().sourcesOn) {
        EXPECT_FLOAT_EQ(s.rearSource->volume(), GetParam().volume);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BeepVolumeTest,
                         ::testing::Values(VolumeCase{0, false, 0.0f}, VolumeCase{1, true, 0.1f},
                                           VolumeCase{3, true, 0.3f}, VolumeCase{5, true, 0.5f}));

// Stretches above the speed limit add up to the one second after which the sensors go off.
struct Stretch {
    float speed;
    float seconds;
};
struct SpeedCase {
    const char* name;
    // Driven in order without a pause. Slow stretches neither count nor reset: 0.6 + 0.5 = 1.1
    // seconds switches off, 0.6 + 0.3 = 0.9 does not. A speed of exactly 5.0 is not above the
    // limit, however long it lasts.
    std::vector<Stretch> drive;
    bool switchedOff;
};
class SpeedSwitchOffTest : public ParkingSensorBaseTest,
                           public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedSwitchOffTest, SensorsSwitchOffAfterOneSecondAboveTheLimitInTotal) {
    Build();
    Step();
    for (const Stretch& stretch : GetParam().drive) {
        SetSpeed(car, stretch.speed);
        StepSeconds(stretch.seconds);
    }
    // The sensors and the off indicator are checked as opposites: exactly one of them is on.
    EXPECT_EQ(On(s.parent), !GetParam().switchedOff);
    EXPECT_EQ(On(s.offState), GetParam().switchedOff);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, SpeedSwitchOffTest,
    ::testing::Values(
        SpeedCase{"StretchesAddUp", {{5.5f, 0.6f}, {2.0f, 0.2f}, {5.5f, 0.5f}}, true},
        SpeedCase{"StretchesShortOfOneSecond", {{5.5f, 0.6f}, {2.0f, 0.2f}, {5.5f, 0.3f}}, false},
        SpeedCase{"ExactlyTheLimit", {{5.0f, 3.0f}}, false},
        SpeedCase{"JustUnderOneSecond", {{6.0f, 0.95f}}, false},
        SpeedCase{"OneLongStretch", {{6.0f, 1.1f}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParkingSensorBaseTest, SlowingDownShowsTheSensorsInTheSameFrame) {
    Build();
    Step();
    SetSpeed(car, 6.0f);
    StepSeconds(1.2f);
    ASSERT_FALSE(On(s.parent));
    // Staying fast keeps them off; the indicator being shown stops the timer.
    StepSeconds(2.0f);
    EXPECT_FALSE(On(s.parent));

    SetSpeed(car, 4.0f);
    Step();
    EXPECT_TRUE(On(s.parent));
    EXPECT_FALSE(On(s.offState));

    // The timer starts over from a full second.
    SetSpeed(car, 6.0f);
    // Time left over from the first fast drive would switch the sensors off within these 0.9
    // seconds. Only with the next 0.2 does the total pass one second.
    StepSeconds(0.9f);
    EXPECT_TRUE(On(s.parent));
    StepSeconds(0.2f);
    EXPECT_FALSE(On(s.parent));
}

TEST_F(ParkingSensorBaseTest, SetWithoutOffStateIndicatorNeverSwitchesOffAtSpeed) {
    Build({.offState = false});
    Step();
    SetSpeed(car, 8.0f);
    // Twice the time that switches off a set with an indicator.
    StepSeconds(2.0f);
    EXPECT_TRUE(On(s.parent));
}

TEST_F(ParkingSensorBaseTest, OnlyTheSetOfTheDrivenVehicleRuns) {
    // Must be created before Build, so that this car and not the fixture's is the active vehicle.
    VehicleController* driven = MakeCar("Driven", {20, 0, 0});
    Build();  // the second car: not the active vehicle
    ASSERT_EQ(VehicleController::ActiveVehicle(), driven);
    // A marker text: as long as it stays, the set has not written to its meter.
    s.meter->SetText("idle");
    Step();
    SetSpeed(car, 8.0f);
    StepSeconds(1.5f);
    EXPECT_TRUE(On(s.parent));
    EXPECT_EQ(s.meter->text(), "idle");

    VehicleController::SetActiveVehicle(car);
    // The car is still fast here. Had the 1.5 seconds before counted, the sensors would go off
    // within these two frames.
    Step(2);
    EXPECT_TRUE(On(s.parent)) << "the time spent fast while not driven does not count";
    StepSeconds(1.1f);
    EXPECT_FALSE(On(s.parent));
    SetSpeed(car, 0.0f);
    Step();
    EXPECT_TRUE(On(s.parent));
    EXPECT_EQ(s.meter->text(), "");
}

TEST_F(ParkingSensorBaseTest, MeterShowsTheSmallestRearDistanceWithOneDecimal) {
    Build();
    s.meter->SetText("idle");
    // Above the limit the meter is left alone, even though its timer starts at 0.
    SetSpeed(car, 6.0f);
    Step(10);
    EXPECT_EQ(s.meter->text(), "idle");
    // The first slow frame writes it: nothing behind.
    SetSpeed(car, 0.0f);
    Step();
    EXPECT_EQ(s.meter->text(), "");

    // Face 1.26 m behind the bumper, in the middle band; the car has moved meanwhile.
    const float bumperZ = car->transform()->position().z - 1.0f;
    // The post is 0.2 deep, so its centre lies another 0.1 behind the face that is measured. The
    // 1.26 m then shows rounded as "1.3".
    GameObject* post = MakeObstacle("Post", {0, 0, bumperZ - 1.26f - 0.1f}, {0.2f, 0.2f, 0.2f});
    ASSERT_TRUE(StepUntil([&] { return s.meter->text() != ""; }, 70));
    EXPECT_EQ(s.meter->text(), "1.3");
    EXPECT_TRUE(s.rear2->_colliding);

    // Closer: the zone measures within a second, the meter shows it at its next update, a
    // second after the last one.
    post->transform()->SetPosition({0, 0, bumperZ - 0.5f - 0.1f});
    int frames = 0;
    // The cap ends the loop if the meter never changes; the check after it then fails instead of
    // the test hanging.
    while (s.meter->text() == "1.3" && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_EQ(s.meter->text(), "0.5");
    // The lower bound proves that the meter waits for its timer and does not follow the post frame
    // by frame.
    EXPECT_GE(frames, 30);
}

TEST_F(ParkingSensorBaseTest, MeterIsShownExactlyWhileTheRearZonesAreOn) {
    Build();
    Step(2);
    EXPECT_TRUE(On(s.meter->gameObject()));
    s.set->DisableRearSensor();
    // The meter follows the zones in the set's frame update, so a step is needed after each
    // switch.
    Step();
    EXPECT_FALSE(On(s.meter->gameObject()));
    s.set->EnableSensors();
    Step();
    EXPECT_TRUE(On(s.meter->gameObject()));
}

TEST_F(ParkingSensorBaseTest, GearSwitchesTurnTheZonesOnAndOff) {
    Build();
    Step();
    s.set->DisableSensors();
    EXPECT_FALSE(On(s.front));
    EXPECT_FALSE(On(s.rear));
    EXPECT_EQ(Log::Count(LogLevel::Info, "Disabling sensors"), 1);

    // This call does more than turn the rear off: it also switches the front zones back on after
    // DisableSensors.
    s.set->DisableRearSensor();
    EXPECT_TRUE(On(s.front));
    EXPECT_FALSE(On(s.rear));
    EXPECT_FALSE(On(s.offState)) << "the set has front zones";

    s.set->EnableSensors();
    EXPECT_TRUE(On(s.front));
    EXPECT_TRUE(On(s.rear));
}

TEST_F(ParkingSensorBaseTest, TrailerModeKeepsTheRearZonesOffForGood) {
    Build();
    Step();
    s.set->ActivateTrailerMode();
    EXPECT_FALSE(On(s.rear));
    s.set->EnableSensors();  // gear R
    EXPECT_TRUE(On(s.front));
    EXPECT_FALSE(On(s.rear));
    // Switching the object off and on again does not end trailer mode.
    s.set->gameObject()->SetActive(false);
    s.set->gameObject()->SetActive(true);
    s.set->EnableSensors();
    EXPECT_FALSE(On(s.rear));
}

TEST_F(ParkingSensorBaseTest, GearDOnARearOnlySetShowsTheIndicatorUntilTheNextSlowFrame) {
    Build({.front = false});
    Step();
    s.set->DisableRearSensor();
    // With the rear off, a set without front zones has nothing left to show, so the indicator
    // comes on at once. The next frame below the speed limit hides it again.
    EXPECT_TRUE(On(s.offState));
    EXPECT_FALSE(On(s.rear));
    Step();
    EXPECT_FALSE(On(s.offState));
}

TEST_F(ParkingSensorBaseTest, SoundSourceSwitches) {
    Build();
    Step();
    s.set->DisableSensorsSoundSource();
    EXPECT_FALSE(On(s.rearSource->gameObject()));
    EXPECT_FALSE(On(s.frontSource->gameObject()));
    s.set->EnableSensorsSoundSource();
    EXPECT_TRUE(On(s.rearSource->gameObject()));
    EXPECT_TRUE(On(s.frontSource->gameObject()));
}

TEST_F(ParkingSensorBaseTest, SetWithoutItsObjectsSkipsThem) {
    car = MakeCar();
    // The component has none of its objects, so every switch called below has to cope with their
    // absence.
    auto* set = Child(car->transform(), "Bare")->AddComponent<ParkingSensorBase>();
    Step();
    set->DisableSensors();
    set->DisableRearSensor();
    set->EnableSensors();
    set->ActivateTrailerMode();
    set->DisableSensorsSoundSource();
    set->EnableSensorsSoundSource();
    set->RefreshVisuals();
    set->DisableSensorsParent();
    set->EnableSensorsParent();
    // Runs the frame update both above and below the limit, each longer than the one-second
    // timers, so that both paths are reached.
    SetSpeed(car, 8.0f);
    StepSeconds(1.5f);
    SetSpeed(car, 0.0f);
    StepSeconds(1.5f);
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(ParkingSensorBaseTest, InTheMainMenuTheSetNeverSwitchesOnItsOwn) {
    // Build runs while the menu scene loads, so the car and the set belong to that scene.
    SceneManager::Register("MainMenu", [this] { Build(); });
    SceneManager::LoadScene("MainMenu");
    Step();
    // Confirms that the scene's loader ran and filled s before it is used.
    ASSERT_TRUE(s.set);
    s.meter->SetText("idle");
    Step();
    s.set->DisableRearSensor();
    SetSpeed(car, 8.0f);
    StepSeconds(2.0f);
    EXPECT_TRUE(On(s.parent));
    SetSpeed(car, 0.0f);
    StepSeconds(2.0f);
    EXPECT_FALSE(On(s.rear));
    EXPECT_TRUE(On(s.rearVisual));
    EXPECT_EQ(s.meter->text(), "idle");
    // Elsewhere the meter would be hidden with the rear zones; here no frame update touches it.
    EXPECT_TRUE(On(s.meter->gameObject()));
    // The speed rule's own switch keeps the indicator in the garage.
    s.set->DisableSensorsParent();
    s.set->EnableSensorsParent();
    // In a driving scene the sensors coming back hides the indicator, as the slowing-down test
    // shows.
    EXPECT_TRUE(On(s.offState));
}

}  // namespace
}  // namespace sensor_test
