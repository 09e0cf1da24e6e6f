/*
 * Drives a vehicle along a spline that alternates between riding and pausing, and measures how
 * long each spell lasts in game time. One test collects many spells drawn from ranges and checks
 * their limits, their spread and the wheels. The other fixes the times and checks that a zero time
 * scale holds the timer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/Scripts/Small/SplineAnimateController.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::SplineAnimateController;

namespace {
class SplineAnimateControllerTest : public testing_support::EngineFixture {};
}  // namespace

TEST_F(SplineAnimateControllerTest, RidesAndPausesForTimesFromTheirRangesWheelsStoppedWhilePaused) {
    // A fixed seed makes the drawn times repeat from run to run.
    Random::InitState(12345);
    GameObject* van = GameObject::Create("Van");
    auto* sa = van->AddComponent<SplineAnimate>();
    sa->points = {{0, 0, 0}, {0, 0, 500}};
    // The ride takes 200 s from end to end but the test lasts 120 s, so a stop is a pause and not
    // the end of the spline.
    sa->duration = 200.0f;
    std::vector<AutoRotate*> wheels;
    auto* rider = van->AddComponent<SplineAnimateController>();
    rider->_sa = sa;
    rider->_minRideTime = 3.0f;
    rider->_maxRideTime = 6.0f;
    rider->_minPauseTime = 1.0f;
    rider->_maxPauseTime = 2.0f;
    for (int i = 0; i < 2; ++i) {
        GameObject* wheel = GameObject::Create("Wheel");
        wheel->transform()->SetParent(van->transform(), false);
        wheels.push_back(wheel->AddComponent<AutoRotate>());
        rider->_rotateObjects.push_back(wheels.back());
    }
    rider->_rotateObjects.push_back(nullptr);  // a missing entry is passed over

    // Each ride and each pause, measured in game time at frame steps of 1/60 s.
    const float frame = 1.0f / 60.0f;
    std::vector<float> rides, pauses;
    bool playing = false;
    double since = 0.0;
    for (int i = 0; i < 60 * 120; ++i) {
        Step();
        if (sa->isPlaying() != playing) {
            // Here playing still holds the state that has just ended, so true files the time under
            // rides. A change on the very first frame is skipped, as no full spell lies before it.
            if (i > 0) (playing ? rides : pauses).push_back(static_cast<float>(Time::time() - since));
            playing = sa->isPlaying();
            since = Time::time();
        }
        for (AutoRotate* w : wheels) ASSERT_EQ(w->rotating, playing) << "at " << Time::time();
    }
    // The longest cycle is 6 + 2 = 8 s, so 120 s hold about 15 of them and ten is a comfortable
    // minimum.
    ASSERT_GE(rides.size(), 10u);
    ASSERT_GE(pauses.size(), 10u);
    float shortest = 100.0f, longest = 0.0f;
    for (float r : rides) {
        EXPECT_GE(r, 3.0f - frame) << "never under 3 s between pauses";
        EXPECT_LE(r, 6.0f + frame);
        shortest = std::min(shortest, r);
        longest = std::max(longest, r);
    }
    EXPECT_GT(longest - shortest, 1.0f) << "the times are drawn, not fixed";
    for (float p : pauses) {
        EXPECT_GE(p, 1.0f - frame);
        EXPECT_LE(p, 2.0f + frame);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SplineAnimateControllerTest, APausedGameHoldsTheRideAndItsTimers) {
    GameObject* van = GameObject::Create("Van");
    auto* sa = van->AddComponent<SplineAnimate>();
    sa->points = {{0, 0, 0}, {0, 0, 100}};
    auto* rider = van->AddComponent<SplineAnimateController>();
    rider->_sa = sa;
    // Equal ends leave nothing to chance: ride 3 s, pause 1 s.
    rider->_minRideTime = rider->_maxRideTime = 3.0f;
    rider->_minPauseTime = rider->_maxPauseTime = 1.0f;
    StepSeconds(1.0f);
    ASSERT_TRUE(sa->isPlaying());
    Time::SetTimeScale(0.0f);
    StepSeconds(10.0f);
    EXPECT_TRUE(sa->isPlaying()) << "the pause is three seconds of game time away";
    Time::SetTimeScale(1.0f);
    // Game time reaches 3.5 s, the middle of the pause from 3 to 4 s.
    StepSeconds(2.5f);
    EXPECT_FALSE(sa->isPlaying());
}
