/*
 * Sends collision and failure reports to the HUD and checks what each may change. A plain
 * collision touches the count and the careful-driver streak, while an instant fail or a flip-over
 * ends the attempt, stops the vehicle and brings up a fail screen. Mode, survival and challenge
 * flags are written to the player record before the HUD is created, because it starts from them.
 * Frames are then stepped, 60 to the second, to land just before or after a delayed effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/game/failure/FailureScene.h"

namespace failure_test {
namespace {

class FailureTest : public FailureFixture {};

TEST_F(FailureTest, CountedCollisionsLowerNothingButTheCountAndTheStreak) {
    SetSession(kCarMode);
    // Starts above zero so that the reset to 0 further down is visible.
    Record()._carefulDriverCount = 5;
    MakeHud();
    Step(2);
    // Three knocked props and one vehicle hit.
    for (int i = 0; i < 3; ++i) ui->OnCollisionWithObject();
    // With both flags false this is a counted hit and no failure, which makes 3 + 1 = 4.
    ui->ShowLevelFailedScreen(false, false);
    EXPECT_EQ(ui->collisionCount, 4);
    EXPECT_TRUE(ui->_crashedAlready);
    EXPECT_EQ(Record()._carefulDriverCount, 0);
    // Outside free drive nothing re-arms the vehicle's check.
    EXPECT_FALSE(ui->IsInvoking("CanCollideAgain"));
    // Far longer than the 0.15 s delay of the fail screen, so one scheduled by mistake would be
    // showing by now.
    StepSeconds(1.0f);
    EXPECT_FALSE(ui->_levelFinished);
    EXPECT_FALSE(ui->_backdropOverlay->activeSelf());
    EXPECT_FALSE(ui->_failedScreen->activeSelf());
    EXPECT_TRUE(ui->_ingameControls->activeSelf());
    EXPECT_EQ(FailClips(), 0);
}

class ReArmTest : public FailureFixture, public testing::WithParamInterface<int> {};

// The counted hit makes the HUD schedule CanCollideAgain on the vehicle's check. Looking at 1.9 s
// and again at 2.1 s brackets the two-second delay.
TEST_P(ReArmTest, OnlyFreeDriveReArmsTheVehiclesCheckTwoSecondsAfterEachCountedHit) {
    const int mode = GetParam();
    MakeLevel(mode);
    GameObject* wallA = MakeWall("WallA", {0, 1, 8});
    GameObject* wallB = MakeWall("WallB", {8, 1, 0});
    check->OnCollisionEnter(ContactWith(wallA));
    EXPECT_EQ(ui->collisionCount, 1);
    EXPECT_TRUE(check->_collided);
    StepSeconds(1.9f);
    EXPECT_TRUE(check->_collided);
    StepSeconds(0.2f);
    EXPECT_EQ(check->_collided, mode != kFreeDriveMode);
    // A second wall is needed because the re-armed check goes on ignoring wallA for another two
    // seconds. In car mode the check is still disarmed, so the count stays at 1.
    check->OnCollisionEnter(ContactWith(wallB));
    EXPECT_EQ(ui->collisionCount, mode == kFreeDriveMode ? 2 : 1);
    EXPECT_FALSE(ui->_levelFinished);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReArmTest, testing::Values(kCarMode, kFreeDriveMode));

// One failure report with the reason expected for it. Each listed case sets instantFail,
// flipOverFail or both, because a report with neither is merely a counted hit.
struct FatalCase {
    bool survival;
    bool instantFail;
    bool flipOverFail;
    const char* reason;
};

class FatalReasonTest : public FailureFixture, public testing::WithParamInterface<FatalCase> {};

TEST_P(FatalReasonTest, EveryFatalFailureEndsTheAttemptWithItsReason) {
    const FatalCase c = GetParam();
    EXPECT_EQ(UIManagerTestAccess::FailReason(c.survival, c.instantFail, c.flipOverFail), c.reason);
    // Survival is a property of the session and not an argument of the report, so it has to be in
    // the record before the HUD starts.
    SetSession(kCarMode, c.survival);
    MakeHud();
    Step(2);
    ui->ShowLevelFailedScreen(c.instantFail, c.flipOverFail);
    EXPECT_TRUE(ui->_levelFinished);
    EXPECT_EQ(ui->collisionCount, 1);
    // Only a flip-over keeps the camera from rolling over with the vehicle.
    EXPECT_EQ(rig->followTargetPitchAndYaw, !c.flipOverFail);
    EXPECT_FALSE(rig->allowRotation);
}

// Survival together with instantFail gives survival_timeout, even when flipOverFail is set too. In
// the remaining cases flipOverFail gives flip_over, and instantFail alone gives instant_fail.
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
    // The preconditions in this block are asserted or set by hand so that every later check sees a
    // real change. Indicators that were never visible, for example, would pass as hidden.
    ASSERT_TRUE(TargetIndicators::visible());
    ui->_countdownObject->SetActive(true);
    // Read before the slider moves, since this is the value it must return to.
    const float base = ui->_gearChangeSliderBaseValue;
    slider->SetValue(velbrook::hud_test::SLIDER_D);
    ASSERT_EQ(vehicle->powertrain.transmission.gear(), 1);
    ASSERT_TRUE(ui->_timerStarted);
    vehicle->input.throttle = 0.7f;

    ui->ShowLevelFailedScreen(true, false);
    EXPECT_EQ(vehicle->powertrain.transmission.gear(), 0);
    EXPECT_TRUE(ui->_backdropOverlay->activeSelf());
    EXPECT_FALSE(TargetIndicators::visible());
    EXPECT_FALSE(ui->_countdownObject->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), base);
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_FALSE(vehicle->input.autoSetInput);
    EXPECT_FLOAT_EQ(vehicle->input.throttle, 0.0f);
    EXPECT_FLOAT_EQ(vehicle->brakes.brakeOffThrottleIntensity, 5.0f);
    EXPECT_TRUE(vehicle->brakes.brakeWhileIdle);
    EXPECT_FALSE(rig->allowRotation);
    EXPECT_FALSE(ui->_ingameControls->activeSelf());
    EXPECT_EQ(Log::Count(LogLevel::Info, "Finishing level"), 1);

    // The delay of 0.15 s is exactly nine frames. Checking after eight and after ten avoids
    // depending on which side of the limit the ninth falls.
    Step(8);  // 0.133 s
    EXPECT_FALSE(ui->_failedScreen->activeSelf());
    EXPECT_EQ(FailClips(), 0);
    Step(2);  // 0.167 s
    EXPECT_TRUE(ui->_failedScreen->activeSelf());
    EXPECT_EQ(FailClips(), 1);
    EXPECT_FALSE(ui->_failedScreen_Korvan->activeSelf());
}

/// The gear the slider selected before the failure.
class SliderFailTest : public FailureFixture, public testing::WithParamInterface<float> {};

TEST_P(SliderFailTest, TheSliderGoesBackBehindTheOverlayAndNoFailurePlaysAGearSound) {
    MakeLevel(kCarMode);
    const float base = ui->_gearChangeSliderBaseValue;
    int changes = 0;
    bool overlayAtReset = false;
    // Records what a slider handler sees at the moment of the reset. The overlay has to be up
    // before the slider moves, or the reset could pass for a gear change by the player.
    slider->onValueChanged.AddListener([&](float) {
        ++changes;
        overlayAtReset = overlay->activeSelf();
    });
    slider->SetValue(GetParam());
    // Clips 6 and 7 together count the gear sounds. The selection above has played exactly one,
    // and that total must not grow.
    const int gearSounds = GearSoundCount(6) + GearSoundCount(7);
    ASSERT_EQ(gearSounds, 1);

    // Clears the change made by the selection, so the 1 expected below is the reset alone.
    changes = 0;
    ui->ShowLevelFailedScreen(true, false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(overlayAtReset) << "the slider's handler must see the overlay";
    EXPECT_FLOAT_EQ(slider->value(), base);
    EXPECT_EQ(SelectedButton(), 2) << "neutral";
    EXPECT_EQ(vehicle->powertrain.transmission.gear(), 0);
    // Later reports and the fail screen bring no gear sound either.
    ui->ShowLevelFailedScreen(true, false);
    ui->OnCollisionWithObject();
    StepSeconds(1.0f);
    EXPECT_EQ(GearSoundCount(6) + GearSoundCount(7), gearSounds);
    // Two fatal reports were made, but the first had already ended the level, so the clip plays
    // once.
    EXPECT_EQ(FailClips(), 1);
}

// The letters D, R and P name the cases by index and must stay in the order of the values: index 1
// is SLIDER_R and gives "R". A fourth value needs a fourth letter, or its name would be empty.
INSTANTIATE_TEST_SUITE_P(Gears, SliderFailTest,
                         testing::Values(velbrook::hud_test::SLIDER_D, velbrook::hud_test::SLIDER_R,
                                         velbrook::hud_test::SLIDER_P),
                         [](const auto& info) { return std::string("DRP").substr(info.index, 1); });

// The first report sets _levelFinished and the other three meet a finished level: the count stays
// at 1, and the clip and the log line come once.
TEST_F(FailureTest, ReportsAfterTheEndChangeNothing) {
    MakeLevel(kCarMode, /*survival=*/true);
    ui->ShowLevelFailedScreen(true, false);  // a fail zone
    ui->ShowLevelFailedScreen(true, false);  // then the survival clock
    ui->ShowLevelFailedScreen(false, false);
    ui->OnCollisionWithObject();
    EXPECT_EQ(ui->collisionCount, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(FailClips(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Finishing level"), 1);
}

TEST_F(FailureTest, AFailureDuringTheCountdownHidesItAndNothingIsWon) {
    MakeLevel(kCarMode);
    ui->StartCountdown();
    Step(10);
    ui->ShowLevelFailedScreen(true, false);
    EXPECT_FALSE(ui->_countdownObject->activeSelf());
    StepSeconds(3.0f);
    // The countdown was already running when the failure came. It must not carry on in the
    // background and bring up the summary of a won level.
    EXPECT_FALSE(ui->_summaryScreen->activeSelf());
    EXPECT_TRUE(ui->_failedScreen->activeSelf());
}

TEST_F(FailureTest, AFailureWithoutAVehicleSkipsOnlyTheVehicleSteps) {
    SetSession(kCarMode);
    MakeHud();
    Step(2);
    // No car was made, and these two references are cleared as well. The failure has to pass over
    // each missing piece and still reach the fail screen without logging an error.
    ui->_cmd = nullptr;
    ui->_ingameControls = nullptr;
    ui->ShowLevelFailedScreen(true, true);
    EXPECT_TRUE(ui->_levelFinished);
    StepSeconds(0.5f);
    EXPECT_TRUE(ui->_failedScreen->activeSelf());
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

/// Challenge levels finished before the failure, and what the run count becomes.
class ChallengeFailTest : public FailureFixture,
                          public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ChallengeFailTest, AFailedChallengeLevelSetsTheRunBackAndSaves) {
    const auto [finished, after] = GetParam();
    SetSession(kCarMode, false, /*korvan=*/true);
    Record().SetLevelsFinishedKorvan(finished);
    MakeHud();
    Step(2);
    // Taken after the HUD has started, so that a difference found later comes from the failure and
    // not from start-up.
    const std::vector<char> before = SaveFileBytes();
    ui->ShowLevelFailedScreen(true, false);
    EXPECT_EQ(Record().LevelsFinishedKorvan(), after);
    // No 0.15 s wait for the challenge's own fail screen.
    EXPECT_TRUE(ui->_failedScreen_Korvan->activeSelf());
    EXPECT_EQ(FailClips(), 1);
    EXPECT_FALSE(ui->IsInvoking("Continue_AnswerNo"));
    EXPECT_NE(SaveFileBytes(), before);
    StepSeconds(1.0f);
    // The ordinary screen must not follow the challenge's own one, and the clip must not play a
    // second time.
    EXPECT_FALSE(ui->_failedScreen->activeSelf());
    EXPECT_EQ(FailClips(), 1);

    // The next launch reads the count back from the file.
    Engine::Reset();
    // The reset discards what is in memory, so pointing at the same directory makes Record() load
    // what the failure wrote.
    Application::SetPersistentDataPath(profileDir().string());
    EXPECT_EQ(Record().LevelsFinishedKorvan(), after);
}

// A run of 37 or 99 falls back to 0, while a count of 100 is kept.
INSTANTIATE_TEST_SUITE_P(Runs, ChallengeFailTest,
                         testing::Values(std::make_tuple(37, 0), std::make_tuple(99, 0),
                                         std::make_tuple(100, 100)));

TEST_F(FailureTest, AFailedLevelOutsideTheChallengeSavesNothing) {
    SetSession(kCarMode);
    MakeHud();
    Step(2);
    const std::vector<char> before = SaveFileBytes();
    // Makes sure there is a save file to compare with, so the equality below is not just between
    // two empty results.
    ASSERT_FALSE(before.empty());
    ui->ShowLevelFailedScreen(true, false);
    StepSeconds(1.0f);
    EXPECT_EQ(SaveFileBytes(), before);
}

TEST_F(FailureTest, TheWrongWayNoticeStaysWhileCalledAndGoesFourSecondsAfterTheLastCall) {
    MakeLevel(kCarMode);
    StepSeconds(2.5f);
    ASSERT_TRUE(TargetIndicators::visible());
    // The spot calls in every step while the car faces the wrong way: six seconds of calls.
    for (int frame = 0; frame < 360; ++frame) {
        // Six seconds of calls outlast the four-second display time. If a call did not restart the
        // wait, the notice would vanish near frame 240. Fatal assertions stop at the first bad
        // frame instead of repeating the message for those that follow.
        ui->OnParkWrongDirection();
        Step();
        ASSERT_TRUE(ui->_notification->activeSelf()) << "frame " << frame;
        ASSERT_FALSE(TargetIndicators::visible()) << "frame " << frame;
    }
    EXPECT_EQ(Log::Count(LogLevel::Info, "Parked wrong way!"), 360);
    // 3.9 s and then 4.1 s after the loop lie on either side of the four seconds, which run from
    // the last call and not the first.
    StepSeconds(3.9f);
    EXPECT_TRUE(ui->_notification->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(ui->_notification->activeSelf());
    EXPECT_TRUE(TargetIndicators::visible());
    // A later call shows it again for its own four seconds.
    ui->OnParkWrongDirection();
    EXPECT_TRUE(ui->_notification->activeSelf());
    StepSeconds(4.1f);
    EXPECT_FALSE(ui->_notification->activeSelf());
}

TEST_F(FailureTest, PassingARedLightChangesNothing) {
    MakeLevel(kCarMode);
    ui->OnPassedOnRedLight();
    // Leaves time for a delayed reaction, so the checks below cover more than the moment of the
    // call.
    StepSeconds(1.0f);
    EXPECT_EQ(ui->collisionCount, 0);
    EXPECT_FALSE(ui->_crashedAlready);
    EXPECT_FALSE(ui->_levelFinished);
}

}  // namespace
}  // namespace failure_test
