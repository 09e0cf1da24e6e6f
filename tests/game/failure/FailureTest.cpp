#include <gtest/gtest.h>

#include <tuple>

#include "tests/game/failure/HudScene.h"

namespace failure_test {
namespace {

class FailureTest : public HudFixture {};

TEST_F(FailureTest, CountedCollisionsLowerNothingButTheCountAndTheStreak) {
    SetSession(kCarMode);
    Record()._carefulDriverCount = 5;
    MakeHud();
    Step(2);
    // Three knocked props and one vehicle hit.
    for (int i = 0; i < 3; ++i) hud->OnCollisionWithObject();
    hud->ShowLevelFailedScreen(false, false);
    EXPECT_EQ(hud->collisionCount, 4);
    EXPECT_TRUE(hud->_crashedAlready);
    EXPECT_EQ(Record()._carefulDriverCount, 0);
    // Outside free drive nothing re-arms the vehicle's check.
    EXPECT_FALSE(hud->IsInvoking("CanCollideAgain"));
    StepSeconds(1.0f);
    EXPECT_FALSE(hud->_levelFinished);
    EXPECT_FALSE(hud->_backdropOverlay->activeSelf());
    EXPECT_FALSE(hud->_failedScreen->activeSelf());
    EXPECT_TRUE(hud->_ingameControls->activeSelf());
    EXPECT_EQ(FailClips(), 0);
}

class ReArmTest : public HudFixture, public testing::WithParamInterface<int> {};

TEST_P(ReArmTest, OnlyFreeDriveReArmsTheVehiclesCheckTwoSecondsAfterEachCountedHit) {
    const int mode = GetParam();
    MakeLevel(mode);
    GameObject* wallA = MakeWall("WallA", {0, 1, 8});
    GameObject* wallB = MakeWall("WallB", {8, 1, 0});
    check->OnCollisionEnter(ContactWith(wallA));
    EXPECT_EQ(hud->collisionCount, 1);
    EXPECT_TRUE(check->_collided);
    StepSeconds(1.9f);
    EXPECT_TRUE(check->_collided);
    StepSeconds(0.2f);
    EXPECT_EQ(check->_collided, mode != kFreeDriveMode);
    check->OnCollisionEnter(ContactWith(wallB));
    EXPECT_EQ(hud->collisionCount, mode == kFreeDriveMode ? 2 : 1);
    EXPECT_FALSE(hud->_levelFinished);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReArmTest, testing::Values(kCarMode, kFreeDriveMode));

struct FatalCase {
    bool survival;
    bool instantFail;
    bool flipOverFail;
    const char* reason;
};

class FatalReasonTest : public HudFixture, public testing::WithParamInterface<FatalCase> {};

TEST_P(FatalReasonTest, EveryFatalFailureEndsTheAttemptWithItsReason) {
    const FatalCase c = GetParam();
    EXPECT_EQ(UIManagerTestAccess::FailReason(c.survival, c.instantFail, c.flipOverFail), c.reason);
    SetSession(kCarMode, c.survival);
    MakeHud();
    Step(2);
    hud->ShowLevelFailedScreen(c.instantFail, c.flipOverFail);
    EXPECT_TRUE(hud->_levelFinished);
    EXPECT_EQ(hud->collisionCount, 1);
    // Only a flip-over keeps the camera from rolling over with the vehicle.
    EXPECT_EQ(rig->followTargetPitchAndYaw, !c.flipOverFail);
    EXPECT_FALSE(rig->allowRotation);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FatalReasonTest,
    testing::Values(FatalCase{false, true, false, "instant_fail"},  // fail zone
                    FatalCase{false, true, true, "flip_over"},
                    FatalCase{false, false, true, "flip_over"},
                    FatalCase{true, true, false, "survival_timeout"},  // fail zone or clock
                    FatalCase{true, true, true, "survival_timeout"},   // flip-over
                    FatalCase{true, false, true, "flip_over"}));

TEST_F(FailureTest, AFatalFailureStopsVehicleAndHudAndShowsTheFailScreenAfterDelay) {
    MakeLevel(kCarMode);
    StepSeconds(2.5f);  // the start has hidden the indicators and shown them again
    ASSERT_TRUE(TargetIndicators::visible());
    hud->_countdownObject->SetActive(true);
    hud->_timerStarted = true;
    slider->SetValueWithoutNotify(3.0f);
    const float base = hud->_gearChangeSliderBaseValue;
    hud->SwitchGearToDrive();
    ASSERT_EQ(car->powertrain.transmission.gear(), 1);
    car->input.throttle = 0.7f;

    hud->ShowLevelFailedScreen(true, false);
    EXPECT_EQ(car->powertrain.transmission.gear(), 0);
    EXPECT_TRUE(hud->_backdropOverlay->activeSelf());
    EXPECT_FALSE(TargetIndicators::visible());
    EXPECT_FALSE(hud->_countdownObject->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), base);
    EXPECT_FALSE(hud->_timerStarted);
    EXPECT_FALSE(car->input.autoSetInput);
    EXPECT_FLOAT_EQ(car->input.throttle, 0.0f);
    EXPECT_FLOAT_EQ(car->brakes.brakeOffThrottleIntensity, 5.0f);
    EXPECT_TRUE(car->brakes.brakeWhileIdle);
    EXPECT_FALSE(rig->allowRotation);
    EXPECT_FALSE(hud->_ingameControls->activeSelf());
    EXPECT_EQ(Log::Count(LogLevel::Info, "Finishing level"), 1);

    Step(8);  // 0.133 s
    EXPECT_FALSE(hud->_failedScreen->activeSelf());
    EXPECT_EQ(FailClips(), 0);
    Step(2);  // 0.167 s
    EXPECT_TRUE(hud->_failedScreen->activeSelf());
    EXPECT_EQ(FailClips(), 1);
    EXPECT_FALSE(hud->_failedScreen_Korvan->activeSelf());
}

TEST_F(FailureTest, ReportsAfterTheEndChangeNothing) {
    MakeLevel(kCarMode, /*survival=*/true);
    hud->ShowLevelFailedScreen(true, false);  // a fail zone
    hud->ShowLevelFailedScreen(true, false);  // then the survival clock
    hud->ShowLevelFailedScreen(false, false);
    hud->OnCollisionWithObject();
    EXPECT_EQ(hud->collisionCount, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(FailClips(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Finishing level"), 1);
}

TEST_F(FailureTest, AFailureDuringTheCountdownHidesItAndNothingIsWon) {
    MakeLevel(kCarMode);
    hud->StartCountdown();
    Step(10);
    hud->ShowLevelFailedScreen(true, false);
    EXPECT_FALSE(hud->_countdownObject->activeSelf());
    StepSeconds(3.0f);
    EXPECT_FALSE(hud->_summaryScreen->activeSelf());
    EXPECT_TRUE(hud->_failedScreen->activeSelf());
}

TEST_F(FailureTest, AFailureWithoutAVehicleSkipsOnlyTheVehicleSteps) {
    SetSession(kCarMode);
    MakeHud();
    Step(2);
    hud->_cmd = nullptr;
    hud->_ingameControls = nullptr;
    hud->ShowLevelFailedScreen(true, true);
    EXPECT_TRUE(hud->_levelFinished);
    StepSeconds(0.5f);
    EXPECT_TRUE(hud->_failedScreen->activeSelf());
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

/// Challenge levels finished before the failure, and what the run count becomes.
class ChallengeFailTest : public HudFixture,
                          public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ChallengeFailTest, AFailedChallengeLevelSetsTheRunBackAndSaves) {
    const auto [finished, after] = GetParam();
    SetSession(kCarMode, false, /*korvan=*/true);
    Record().SetLevelsFinishedKorvan(finished);
    MakeHud();
    Step(2);
    const std::vector<char> before = SaveFileBytes();
    hud->ShowLevelFailedScreen(true, false);
    EXPECT_EQ(Record().LevelsFinishedKorvan(), after);
    // No 0.15 s wait for the challenge's own fail screen.
    EXPECT_TRUE(hud->_failedScreen_Korvan->activeSelf());
    EXPECT_EQ(FailClips(), 1);
    EXPECT_FALSE(hud->IsInvoking("Continue_AnswerNo"));
    EXPECT_NE(SaveFileBytes(), before);
    StepSeconds(1.0f);
    EXPECT_FALSE(hud->_failedScreen->activeSelf());
    EXPECT_EQ(FailClips(), 1);

    // The next launch reads the count back from the file.
    Engine::Reset();
    Application::SetPersistentDataPath(profileDir().string());
    EXPECT_EQ(Record().LevelsFinishedKorvan(), after);
}

INSTANTIATE_TEST_SUITE_P(Runs, ChallengeFailTest,
                         testing::Values(std::make_tuple(37, 0), std::make_tuple(99, 0),
                                         std::make_tuple(100, 100)));

TEST_F(FailureTest, AFailedLevelOutsideTheChallengeSavesNothing) {
    SetSession(kCarMode);
    MakeHud();
    Step(2);
    const std::vector<char> before = SaveFileBytes();
    ASSERT_FALSE(before.empty());
    hud->ShowLevelFailedScreen(true, false);
    StepSeconds(1.0f);
    EXPECT_EQ(SaveFileBytes(), before);
}

TEST_F(FailureTest, TheWrongWayNoticeStaysWhileCalledAndGoesFourSecondsAfterTheLastCall) {
    MakeLevel(kCarMode);
    StepSeconds(2.5f);
    ASSERT_TRUE(TargetIndicators::visible());
    // The spot calls in every step while the car faces the wrong way: six seconds of calls.
    for (int frame = 0; frame < 360; ++frame) {
        hud->OnParkWrongDirection();
        Step();
        ASSERT_TRUE(hud->_notification->activeSelf()) << "frame " << frame;
        ASSERT_FALSE(TargetIndicators::visible()) << "frame " << frame;
    }
    EXPECT_EQ(Log::Count(LogLevel::Info, "Parked wrong way!"), 360);
    StepSeconds(3.9f);
    EXPECT_TRUE(hud->_notification->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(hud->_notification->activeSelf());
    EXPECT_TRUE(TargetIndicators::visible());
    // A later call shows it again for its own four seconds.
    hud->OnParkWrongDirection();
    EXPECT_TRUE(hud->_notification->activeSelf());
    StepSeconds(4.1f);
    EXPECT_FALSE(hud->_notification->activeSelf());
}

TEST_F(FailureTest, PassingARedLightChangesNothing) {
    MakeLevel(kCarMode);
    hud->OnPassedOnRedLight();
    StepSeconds(1.0f);
    EXPECT_EQ(hud->collisionCount, 0);
    EXPECT_FALSE(hud->_crashedAlready);
    EXPECT_FALSE(hud->_levelFinished);
}

}  // namespace
}  // namespace failure_test
