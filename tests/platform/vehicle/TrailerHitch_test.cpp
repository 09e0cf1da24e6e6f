/*
 * Couples a trailer to a car and watches the joint through driving, turning, release and
 * destruction. Build() makes the ground, a car with a hitch and a trailer a given gap behind it,
 * then lets them settle, so the trigger has had steps in which to report the trailer. Tests then
 * attach, drive through the shared player input and judge the coupling by Gap(), the distance
 * between attachment point and hitch.
 */
#include "platform/vehicle/TrailerHitch.h"

#include <gtest/gtest.h>

#include "tests/platform/vehicle/VehicleScene.h"

using namespace vehicle_test;

class TrailerHitchTest : public testing_support::EngineFixture {
protected:
    void Build(float gap) {
        MakeGround();
        car = MakeCar({0, 0.1f, 0}, true);
        hitch = car->GetComponentInChildren<TrailerHitch>();
        trailer = MakeTrailer(gap);
        Step(30);
    }
    // Reads both hitch and trailer, so it may be called only after they are set and while both
    // objects exist.
    float Gap() const {
        return Vector3::Distance(trailer->attachmentPoint->position(), hitch->transform()->position());
    }
    VehicleController* car = nullptr;
    TrailerHitch* hitch = nullptr;
    Trailer* trailer = nullptr;
};

TEST_F(TrailerHitchTest, ATrailerInRangeIsReportedAndOneOutOfRangeIsNot) {
    Build(0.1f);
    EXPECT_TRUE(hitch->trailerInRange);
    EXPECT_EQ(hitch->trailerInRangeObject(), trailer);
    EXPECT_FALSE(hitch->isAttached());
    EXPECT_FALSE(trailer->isAttached());

    // Driving away takes it out of range within a step of the point leaving the trigger.
    car->powertrain.transmission.ShiftInto(1);
    PlayerDrivingInput::Current().throttle = 0.5f;
    // The trigger reaches 0.4 m to the back and sides and 0.5 m up and down, about 0.75 m to a
    // corner, so a gap above 1 m is outside it in every direction.
    ASSERT_TRUE(StepUntil([&] { return Gap() > 1.0f; }, 300));
    EXPECT_FALSE(hitch->trailerInRange);
    EXPECT_FALSE(hitch->Attach());
    EXPECT_FALSE(hitch->isAttached());
}

TEST_F(TrailerHitchTest, FarAwayTrailerIsNeverInRange) {
    Build(3.0f);
    EXPECT_FALSE(hitch->trailerInRange);
    EXPECT_FALSE(hitch->Attach());
}

TEST_F(TrailerHitchTest, AnAttachedTrailerFollowsThroughATurn) {
    Build(0.1f);
    ASSERT_TRUE(hitch->Attach());
    EXPECT_FALSE(hitch->Attach());  // one at a time
    EXPECT_EQ(hitch->attachedTrailer(), trailer);
    EXPECT_EQ(trailer->hitch(), hitch);
    Vector3 start = trailer->transform()->position();

    car->powertrain.transmission.ShiftInto(1);
    PlayerDrivingInput::Current().throttle = 0.6f;
    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The first 150 steps pull straight ahead, so the turn starts with the trailer already
        // moving in line.
        if (i == 150) PlayerDrivingInput::Current().steering = 0.7f;
        Step();
        if (i > 30) worst = std::max(worst, Gap());  // the drawbar was lifted onto the ball first
    }
    EXPECT_LT(worst, 0.02f);
    EXPECT_GT(Vector3::Distance(trailer->transform()->position(), start), 15.0f);
    EXPECT_EQ(trailer->groundedWheelCount(), 2);
    // The trailer turned after the car.
    Vector3 f = trailer->transform()->forward();
    EXPECT_GT(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 10.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TrailerHitchTest, AutoAttachJoinsAsSoonAsTheTrailerIsInRange) {
    MakeGround();
    car = MakeCar({0, 0.1f, 0}, true);
    hitch = car->GetComponentInChildren<TrailerHitch>();
    // Set before the trailer exists, so the join has to come from the hitch noticing it during the
    // steps; Attach() is not called here.
    hitch->autoAttach = true;
    trailer = MakeTrailer(0.1f);
    Step(3);
    EXPECT_TRUE(hitch->isAttached());
}

TEST_F(TrailerHitchTest, DetachedTrailerStaysBehind) {
    Build(0.1f);
    ASSERT_TRUE(hitch->Attach());
    car->powertrain.transmission.ShiftInto(1);
    PlayerDrivingInput::Current().throttle = 0.6f;
    StepSeconds(2.0f);
    hitch->Detach();
    EXPECT_FALSE(trailer->isAttached());
    PlayerDrivingInput::Current().throttle = 0.0f;
    car->brakes.brakeOffThrottleIntensity = 5.0f;
    StepSeconds(3.0f);  // the trailer brakes on its own once let go
    Vector3 at = trailer->transform()->position();
    StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(trailer->transform()->position(), at), 0.05f);
}

TEST_F(TrailerHitchTest, DestroyingEitherSideLetsGoCleanly) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        // Each pass starts from an empty engine, and Build() replaces the three pointers left over
        // from the pass before.
        Engine::Reset();
        Build(0.1f);
        ASSERT_TRUE(hitch->Attach());
        Step(10);
        if (which == 0) Destroy(trailer->gameObject());
        if (which == 1) Destroy(car->gameObject());
        if (which == 2) Destroy(trailer->rigidbody.get());  // the body alone
        Step(30);  // the world steps on without the joint
        // The hitch is a child of the car and goes with it, so in pass 1 the pointer must not be
        // read any more.
        if (which != 1) {
            EXPECT_FALSE(hitch->isAttached());
        }
        EXPECT_EQ(ErrorCount(), 0);
    }
}
