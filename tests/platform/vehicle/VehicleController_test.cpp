/*
 * Drives complete cars in a physics world and checks how they rest, accelerate, brake, creep,
 * steer and collide. A typical test builds the ground and a car, calls Settle() to let the springs
 * come to rest and a gear engage, then sets the player's input and steps the engine. The input
 * reaches a car only while it is the active vehicle with automatic input on. Tests that loop over
 * cases reset the engine first in each pass, so every pass has its own ground and car. Several run
 * the same scene with a setting on and off, the second run showing that the setting made the
 * difference.
 */
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/vehicle/VehicleScene.h"

using namespace vehicle_test;

class VehicleControllerTest : public testing_support::EngineFixture {
protected:
    /// Lets the car settle on its springs, then puts it into `gear` (engaged).
    void Settle(VehicleController* vc, int gear) {
        Step(30);
        vc->powertrain.transmission.ShiftInto(gear);
        // Waits out the car's own shift duration, with 0.05 s to spare for rounding to whole
        // steps.
        StepSeconds(vc->powertrain.transmission.shiftDuration + 0.05f);
        // A fatal failure here returns from this helper only; the calling test carries on with the
        // wrong gear.
        ASSERT_EQ(vc->powertrain.transmission.engagedGear(), gear);
    }
    // Signed distance travelled along the world's +z axis, not along the car's present heading. It
    // suits cars that start facing +z and drive straight; a car that rolled back 2 m gives -2.
    static float Along(VehicleController* vc, const Vector3& from) {
        return Vector3::Dot(vc->transform()->position() - from, Vector3::forward());
    }
    // Fetched anew on each call, so no reference is held across an Engine::Reset().
    PlayerDrivingInput& player() { return PlayerDrivingInput::Current(); }
};

TEST_F(VehicleControllerTest, RestsOnItsFourWheels) {
    MakeGround();
    VehicleController* vc = MakeCar();
    Step(60);
    EXPECT_EQ(vc->groundedWheelCount(), 4);
    EXPECT_LT(HorizontalVelocity(vc).magnitude(), 0.01f);
    EXPECT_EQ(vc->forwardSpeedSign(), 0);
    // Sagged on its springs, not on the chassis.
    for (const VehicleWheel& w : vc->wheels) {
        EXPECT_GT(w.suspensionLength, 0.1f);
        EXPECT_LT(w.suspensionLength, w.suspensionRestLength);
    }
}

TEST_F(VehicleControllerTest, ThrottleInFirstGearSpeedsItUp) {
    MakeGround();
    VehicleController* vc = MakeCar();
    ASSERT_TRUE(vc->isActiveVehicle());
    Settle(vc, 1);
    player().throttle = 1.0f;
    float last = vc->speed();
    for (int i = 0; i < 6; ++i) {
        StepSeconds(0.5f);
        // At least 0.5 m/s must be gained in every half second, an average of 1 m/s² throughout
        // the 3 s, so a car that stops pulling after the start fails too.
        EXPECT_GT(vc->speed(), last + 0.5f) << i;
        last = vc->speed();
    }
    EXPECT_GT(vc->speed(), 8.0f);
    EXPECT_FLOAT_EQ(vc->speedKmh(), vc->speed() * 3.6f);
    EXPECT_NEAR(vc->forwardSpeed(), HorizontalVelocity(vc).magnitude(), 0.05f);
    EXPECT_EQ(vc->forwardSpeedSign(), 1);
    EXPECT_NEAR(vc->transform()->position().x, 0.0f, 0.05f);  // straight on
}

TEST_F(VehicleControllerTest, ReleasedThrottleWithIntensityFiveStopsTheVehicle) {
    for (float intensity : {5.0f, 0.0f}) {
        SCOPED_TRACE(intensity);
        Engine::Reset();
        MakeGround();
        VehicleController* vc = MakeCar();
        Settle(vc, 1);
        player().throttle = 1.0f;
        StepSeconds(2.5f);
        // Both runs must be fast before the throttle is released, or a slow car could pass as a
        // braked one.
        ASSERT_GT(vc->speed(), 8.0f);
        vc->brakes.brakeOffThrottleIntensity = intensity;
        player().throttle = 0.0f;
        StepSeconds(3.0f);
        if (intensity > 0) {
            EXPECT_LT(HorizontalVelocity(vc).magnitude(), 0.05f);
            // And it holds there, creep or not.
            Vector3 at = vc->transform()->position();
            StepSeconds(2.0f);
            EXPECT_LT(Vector3::Distance(vc->transform()->position(), at), 0.02f);
        } else {
            EXPECT_GT(vc->speed(), 4.0f);  // only the drag slows it
        }
    }
}

TEST_F(VehicleControllerTest, IntensityOneHoldsAStoppedVehicle) {
    // Against the creep in gear on the flat, and in neutral on a slope.
    struct Case {
        const char* what;
        int gear;
        float slopeDegrees;
    };
    // The two cases separate the forces: first gear on level ground leaves only the creep, neutral
    // on the slope leaves only gravity.
    for (const Case& c : {Case{"creep", 1, 0.0f}, Case{"slope", 0, 4.0f}}) {
        for (float intensity : {1.0f, 0.0f}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(intensity));
            Engine::Reset();
            GameObject* ground = MakeGround();
            ground->transform()->SetEulerAngles({-c.slopeDegrees, 0, 0});  // falls toward -z
            VehicleController* vc = MakeCar({0, 0.2f, 0});
            vc->brakes.brakeOffThrottleIntensity = 1.0f;  // settle held
            Settle(vc, c.gear);
            // Changed only after settling, so both runs start from rest and the measured movement
            // is not the settling itself.
            vc->brakes.brakeOffThrottleIntensity = intensity;
            Vector3 at = vc->transform()->position();
            StepSeconds(3.0f);
            float moved = Vector3::Distance(vc->transform()->position(), at);
            // The run with intensity 0 is the control: it must move, which proves that something
            // was pushing against the brake in the other run.
            if (intensity > 0)
                EXPECT_LT(moved, 0.02f);
            else
                EXPECT_GT(moved, 0.5f);
        }
    }
}

TEST_F(VehicleControllerTest, CreepsInGearWithoutThrottle) {
    const struct {
        int gear;
        float direction;  // 0: stays
    } cases[] = {{1, 1.0f}, {-1, -1.0f}, {0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gear);
        Engine::Reset();
        MakeGround();
        VehicleController* vc = MakeCar();
        Settle(vc, c.gear);
        Vector3 at = vc->transform()->position();
        StepSeconds(4.0f);
        float moved = Along(vc, at);
        if (c.direction == 0) {
            EXPECT_LT(std::fabs(moved), 0.02f);
        } else {
            // Multiplying by the direction lets one check serve both gears: in reverse, -1.5 m *
            // -1 = 1.5 m passes.
            EXPECT_GT(moved * c.direction, 1.0f);
            // A creep, not a drive: it levels off below the clutch's creep speed.
            EXPECT_LT(vc->speed(), vc->powertrain.clutch.creepSpeed);
            EXPECT_EQ(vc->forwardSpeedSign(), static_cast<int>(c.direction));
        }
    }
}

TEST_F(VehicleControllerTest, NoCreepOnceTheCreepTorqueIsZero) {
    MakeGround();
    VehicleController* vc = MakeCar();
    // Only the current torque is cleared. baseCreepTorque keeps the original value, from which it
    // is restored further down.
    vc->powertrain.clutch.creepTorque = 0.0f;
    Settle(vc, 1);
    Vector3 at = vc->transform()->position();
    StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(vc->transform()->position(), at), 0.02f);
    // Restoring it brings the creep back.
    vc->powertrain.clutch.creepTorque = vc->powertrain.clutch.baseCreepTorque;
    // The car is still in first gear, so the new torque has to take effect without another shift.
    StepSeconds(3.0f);
    EXPECT_GT(Along(vc, at), 0.5f);
}

TEST_F(VehicleControllerTest, SteeringTurnsItTheWayItIsSteered) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        Engine::Reset();
        MakeGround();
        VehicleController* vc = MakeCar();
        Settle(vc, 1);
        player().throttle = 0.4f;
        player().steering = steer;
        StepSeconds(3.0f);
        EXPECT_FLOAT_EQ(vc->steering.angle, steer * vc->steering.maxSteeringAngle);
        Vector3 f = vc->transform()->forward();
        // Zero degrees is facing +z and 90 is facing +x. Multiplied by the steering sign, a left
        // turn to -40 degrees counts as 40.
        float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        EXPECT_GT(heading * steer, 30.0f);
        EXPECT_GT(vc->transform()->position().x * steer, 1.0f);
        EXPECT_EQ(vc->groundedWheelCount(), 4);
    }
}

TEST_F(VehicleControllerTest, DrivingIntoAWallStopsItAndReportsTheCollision) {
    MakeGround();
    GameObject* wall = MakeBox("Wall", {0, 1.0f, 15.0f}, {10, 2, 1});
    VehicleController* vc = MakeCar();
    auto* counter = vc->GetComponent<CollisionCounter>();
    Settle(vc, 1);
    player().throttle = 1.0f;
    ASSERT_TRUE(StepUntil([&] { return !counter->hits.empty(); }, 600));
    // Being the first entry, this also shows that the chassis had not touched the ground on the
    // way.
    EXPECT_EQ(counter->hits.front(), "Wall");
    player().throttle = 0.0f;
    vc->brakes.brakeOffThrottleIntensity = 5.0f;
    StepSeconds(2.0f);
    EXPECT_LT(HorizontalVelocity(vc).magnitude(), 0.1f);
    // Stopped in front of the wall, not through it.
    const float wallFace = wall->transform()->position().z - 0.5f;
    // 2.1 m is half the car's length, so this is its front end. The wall's near face is at 15 -
    // 0.5 = 14.5, which allows the front to reach 14.6 at most.
    EXPECT_LT(vc->transform()->position().z + 2.1f, wallFace + 0.1f);
    // Rules out a car that was thrown far back by the impact.
    EXPECT_GT(vc->transform()->position().z, 8.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(VehicleControllerTest, IgnoresThePlayerWithoutAutomaticInputOrWhenNotActive) {
    MakeGround();
    VehicleController* vc = MakeCar();
    VehicleController* other = MakeCar({6, 0.1f, 0});
    // The car made first is the active one, and making the second has not taken that over.
    ASSERT_TRUE(vc->isActiveVehicle());
    vc->input.autoSetInput = false;
    Settle(vc, 1);
    other->powertrain.transmission.ShiftInto(1);
    // Without creep on either car, any speed must come from a throttle that got through.
    vc->powertrain.clutch.creepTorque = 0.0f;
    other->powertrain.clutch.creepTorque = 0.0f;
    player().throttle = 1.0f;
    StepSeconds(2.0f);
    EXPECT_LT(vc->speed(), 0.05f);
    EXPECT_LT(other->speed(), 0.05f);  // not the active vehicle
    EXPECT_FLOAT_EQ(vc->input.throttle, 0.0f);

    vc->input.throttle = 1.0f;  // code drives it instead
    StepSeconds(2.0f);
    EXPECT_GT(vc->speed(), 3.0f);

    // The player's throttle is still fully pressed and this car still has automatic input and
    // first gear, so becoming active is all it needs to drive off.
    VehicleController::SetActiveVehicle(other);
    StepSeconds(2.0f);
    EXPECT_GT(other->speed(), 3.0f);
}

TEST_F(VehicleControllerTest, ADisabledVehicleIsParked) {
    GameObject* ground = MakeGround();
    ground->transform()->SetEulerAngles({-6.0f, 0, 0});
    VehicleController* vc = MakeCar({0, 0.3f, 0});
    // Disabled before the first step, so the car has to find its footing and hold on the 6 degree
    // slope without ever having run enabled.
    vc->SetEnabled(false);
    Step(60);
    Vector3 at = vc->transform()->position();
    StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(vc->transform()->position(), at), 0.02f);
    EXPECT_EQ(vc->groundedWheelCount(), 4);
}

TEST_F(VehicleControllerTest, BrakeWhileIdleHoldsAgainstTheCreep) {
    MakeGround();
    VehicleController* vc = MakeCar();
    vc->brakes.brakeWhileIdle = true;
    Settle(vc, 1);
    Vector3 at = vc->transform()->position();
    StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(vc->transform()->position(), at), 0.02f);
    // The throttle takes it off.
    player().throttle = 0.5f;
    // The gear is still engaged from Settle(), so the car can pull away as soon as the brake lets
    // go.
    StepSeconds(1.0f);
    EXPECT_GT(vc->speed(), 1.0f);
}

TEST_F(VehicleControllerTest, WheelsRollOverTriggersAsIfTheyWereNotThere) {
    MakeGround();
    // A parking-spot sensor the car stands in.
    GameObject* spot = MakeBox("Spot", {0, 0.5f, 0}, {4, 1, 6});
    spot->GetComponent<BoxCollider>()->SetIsTrigger(true);
    VehicleController* vc = MakeCar();
    Step(60);
    EXPECT_EQ(vc->groundedWheelCount(), 4);
    EXPECT_LT(vc->wheels[0].suspensionLength, vc->wheels[0].suspensionRestLength);
    // The sensor's top is at y = 1, so wheels that stood on it would leave the car about a metre
    // higher.
    EXPECT_NEAR(vc->transform()->position().y, 0.03f, 0.05f);
}

TEST_F(VehicleControllerTest, WheelVisualsFollowTheWheels) {
    MakeGround();
    VehicleController* vc = MakeCar();
    // Not a child of the car, so it can only be in the right place if the vehicle writes its pose
    // in world space.
    GameObject* visual = GameObject::Create("WheelFL");
    vc->wheels[0].visual = visual->transform();
    Settle(vc, 1);
    player().throttle = 0.3f;
    player().steering = 1.0f;
    StepSeconds(1.0f);
    const VehicleWheel& w = vc->wheels[0];
    // The wheel's centre sits one radius above the ground contact.
    EXPECT_NEAR(Vector3::Distance(visual->transform()->position(), w.contactPoint), w.radius, 0.02f);
    // Steered right with the front wheels.
    Vector3 wf = visual->transform()->rotation() * Vector3::forward();
    Vector3 cf = vc->transform()->forward();
    // Height is dropped to compare headings only, leaving out any tilt of the car or wheel.
    Vector3 flatW{wf.x, 0, wf.z}, flatC{cf.x, 0, cf.z};
    EXPECT_NEAR(Vector3::Angle(flatW, flatC), vc->steering.maxSteeringAngle, 1.0f);
    // Angle() has no sign, so the cross product tells the side: from +z towards +x its y is
    // positive, which is a right turn.
    EXPECT_GT(Vector3::Cross(flatC, flatW).y, 0.0f);
}
