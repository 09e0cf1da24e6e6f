/*
 * Checks a ride along a path of straight legs, where the parameter from 0 to 1 measures distance
 * covered and not points passed. Positions and tangents are first evaluated directly, then the
 * ride is run over game time through play, pause, a stopped time scale, the end of the path and a
 * loop. The timed rides take 4 s for 40 units, so expected positions follow from 10 units per
 * second.
 */
#include <gtest/gtest.h>

#include "platform/feedback/SplineAnimate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SplineAnimateTest : public testing_support::EngineFixture {
protected:
    // An L of two legs, 10 along x and 30 along z: 40 long.
    SplineAnimate* MakeRider(float duration, bool loop) {
        auto* sa = GameObject::Create("Rider")->AddComponent<SplineAnimate>();
        sa->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 30}};
        sa->duration = duration;
        sa->loop = loop;
        return sa;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
};

}  // namespace

TEST_F(SplineAnimateTest, PathIsEvaluatedByDistance) {
    SplineAnimate* sa = MakeRider(4.0f, true);
    struct Case {
        float t;
        Vector3 pos;
    };
    // The parameter times 40 is the distance: 0.125 gives 5 on the first leg, and 0.625 gives 25,
    // which is 10 along x and 15 along z. Values below 0 or above 1 are clamped to the ends.
    for (Case c : {Case{0.0f, {0, 0, 0}}, Case{0.125f, {5, 0, 0}}, Case{0.25f, {10, 0, 0}},
                   Case{0.625f, {10, 0, 15}}, Case{1.0f, {10, 0, 30}}, Case{-1.0f, {0, 0, 0}},
                   Case{2.0f, {10, 0, 30}}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(sa->EvaluatePosition(c.t), c.pos);
    }
    ExpectNear(sa->EvaluateTangent(0.1f), Vector3::right());
    ExpectNear(sa->EvaluateTangent(0.9f), Vector3::forward());

    // Degenerate paths give a point, never a division by zero.
    sa->points = {{1, 2, 3}, {1, 2, 3}};
    ExpectNear(sa->EvaluatePosition(0.5f), {1, 2, 3});
    ExpectNear(sa->EvaluateTangent(0.5f), Vector3::zero());
    // The first leg has no length, so the path is 8 long and its middle lies at z = 4. The tangent
    // at 0 has to come from the second leg.
    sa->points = {{4, 0, 0}, {4, 0, 0}, {4, 0, 8}};
    ExpectNear(sa->EvaluatePosition(0.5f), {4, 0, 4});
    ExpectNear(sa->EvaluateTangent(0.0f), Vector3::forward());
}

TEST_F(SplineAnimateTest, PlayPauseAndTheEndOfThePathOnGameTime) {
    SplineAnimate* sa = MakeRider(4.0f, false);
    Transform* t = sa->transform();
    EXPECT_FALSE(sa->isPlaying());
    Step(30);
    EXPECT_EQ(sa->normalizedTime(), 0.0f) << "nothing moves before Play";

    sa->Play();
    ExpectNear(t->position(), {0, 0, 0});
    StepSeconds(1.0f);  // a quarter of 4 s: the corner
    EXPECT_NEAR(sa->normalizedTime(), 0.25f, 1e-3f);
    ExpectNear(t->position(), {10, 0, 0});

    sa->Pause();
    StepSeconds(1.0f);
    EXPECT_NEAR(sa->normalizedTime(), 0.25f, 1e-3f);
    sa->Play();
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(sa->normalizedTime(), 0.25f, 1e-3f) << "a paused game stops the ride";
    Time::SetTimeScale(1.0f);

    // The ride stood at 1 s through the pause and the stopped time. Two more seconds make 30
    // units: 10 along x and 20 along z.
    StepSeconds(2.0f);
    ExpectNear(t->position(), {10, 0, 20});
    ExpectNear(t->forward(), Vector3::forward());
    StepSeconds(5.0f);
    EXPECT_EQ(sa->normalizedTime(), 1.0f);
    EXPECT_FALSE(sa->isPlaying()) << "without loop it stops at the end";
    ExpectNear(t->position(), {10, 0, 30});
}

TEST_F(SplineAnimateTest, LoopStartsOverAtTheEnd) {
    SplineAnimate* sa = MakeRider(4.0f, true);
    sa->Play();
    StepSeconds(5.0f);  // one lap and a quarter
    EXPECT_TRUE(sa->isPlaying());
    EXPECT_NEAR(sa->normalizedTime(), 0.25f, 1e-3f);
    ExpectNear(sa->transform()->position(), {10, 0, 0});
}
