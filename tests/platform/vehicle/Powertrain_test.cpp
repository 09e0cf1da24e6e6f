#include "platform/vehicle/Powertrain.h"

#include <gtest/gtest.h>

#include "platform/vehicle/Brakes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class PowertrainTest : public testing_support::EngineFixture {};

TEST_F(PowertrainTest, EngineDeliversItsMaximumPowerAtItsPowerPeak) {
    for (int type : {VehicleEngine::COMBUSTION, VehicleEngine::ELECTRIC}) {
        VehicleEngine e;
        e.engineType = type;
        e.maxPower = 150.0f;
        EXPECT_NEAR(e.PowerAt(e.maxPowerRPM), 150.0f, 0.01f) << type;
        // Doubling the power doubles the torque everywhere.
        VehicleEngine twice = e;
        twice.maxPower = 300.0f;
        EXPECT_NEAR(twice.Torque(2000.0f, 1.0f), 2.0f * e.Torque(2000.0f, 1.0f), 0.01f);
        EXPECT_EQ(e.Torque(e.revLimiterRPM, 1.0f), 0.0f);
        EXPECT_EQ(e.Torque(3000.0f, 0.0f), 0.0f);
        EXPECT_NEAR(e.Torque(3000.0f, 0.5f), 0.5f * e.Torque(3000.0f, 1.0f), 0.01f);
    }
    // An electric motor has its full torque from standstill.
    VehicleEngine ev;
    ev.engineType = VehicleEngine::ELECTRIC;
    EXPECT_FLOAT_EQ(ev.CurveAt(0.0f), 1.0f);
    VehicleEngine ice;
    EXPECT_LT(ice.CurveAt(0.0f), 1.0f);
}

TEST_F(PowertrainTest, CustomCurveIsInterpolatedAndFlatBeyondItsEnds) {
    VehicleEngine e;
    e.torqueCurve = {{1000.0f, 0.5f}, {3000.0f, 1.0f}};
    EXPECT_FLOAT_EQ(e.CurveAt(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.CurveAt(2000.0f), 0.75f);
    EXPECT_FLOAT_EQ(e.CurveAt(9000.0f), 1.0f);
}

TEST_F(PowertrainTest, TorqueAtTheWheelsByGearCreepAndOutput) {
    auto engaged = [](int gear) {
        Powertrain p;
        p.transmission.automatic = false;
        p.transmission.shiftDuration = 0.0f;
        p.transmission.ShiftInto(gear);
        return p;
    };
    {
        Powertrain p = engaged(0);
        EXPECT_EQ(p.Step(0.02f, 1.0f, 0.0f, 0.35f), 0.0f);
        EXPECT_GT(p.engine.rpm, p.engine.idleRPM);  // revving freely
    }
    {
        // In gear without throttle the creep is the torque; it fades with speed.
        Powertrain p = engaged(1);
        EXPECT_FLOAT_EQ(p.Step(0.02f, 0.0f, 0.0f, 0.35f), p.clutch.baseCreepTorque);
        float half = p.Step(0.02f, 0.0f, p.clutch.creepSpeed * 0.5f, 0.35f);
        EXPECT_NEAR(half, p.clutch.baseCreepTorque * 0.5f, 1.0f);
        EXPECT_EQ(p.Step(0.02f, 0.0f, p.clutch.creepSpeed * 2.0f, 0.35f), 0.0f);
        p.clutch.creepTorque = 0.0f;
        EXPECT_EQ(p.Step(0.02f, 0.0f, 0.0f, 0.35f), 0.0f);
        // Throttle gives more than the creep.
        EXPECT_GT(p.Step(0.02f, 1.0f, 0.0f, 0.35f), p.clutch.baseCreepTorque);
    }
    {
        Powertrain p = engaged(-1);
        EXPECT_FLOAT_EQ(p.Step(0.02f, 0.0f, 0.0f, 0.35f), -p.clutch.baseCreepTorque);
        EXPECT_LT(p.Step(0.02f, 1.0f, -1.0f, 0.35f), -p.clutch.baseCreepTorque);
        // Rolling forward in reverse is against the gear: the full creep pulls back.
        EXPECT_FLOAT_EQ(p.Step(0.02f, 0.0f, 3.0f, 0.35f), -p.clutch.baseCreepTorque);
    }
    {
        Powertrain p = engaged(1);
        p.transmission.output = nullptr;
        EXPECT_EQ(p.Step(0.02f, 1.0f, 0.0f, 0.35f), 0.0f);
    }
}

TEST_F(PowertrainTest, EngineSpeedFollowsTheWheelsAboveIdle) {
    Powertrain p;
    p.transmission.automatic = false;
    p.transmission.shiftDuration = 0.0f;
    p.transmission.ShiftInto(1);
    p.Step(0.02f, 0.5f, 0.1f, 0.35f);
    EXPECT_FLOAT_EQ(p.engine.rpm, p.engine.idleRPM);
    p.Step(0.02f, 0.5f, 10.0f, 0.35f);
    EXPECT_NEAR(p.engine.rpm, 10.0f / 0.35f * 60.0f / (2.0f * 3.14159265f) * p.TotalRatio(), 1.0f);
}

TEST_F(PowertrainTest, BrakeTorque) {
    const struct {
        float intensity;
        bool whileIdle;
        float brake, throttle, speed;
        float expected;
    } cases[] = {
        {0, false, 0, 0, 5, 0},          // nothing asked
        {0, false, 0.5f, 0, 5, 1000},    // half the pedal
        {1, false, 0, 0, 5, 150},        // released throttle, intensity 1
        {5, false, 0, 0, 5, 750},        // intensity 5
        {5, false, 0, 0.2f, 5, 0},       // the throttle cancels the off-throttle brake
        {5, false, 1, 0, 5, 2000},       // the pedal is stronger
        {100, false, 0, 0, 5, 2000},     // never more than the brakes have
        {0, true, 0, 0, 0.2f, 2000},     // idle hold
        {0, true, 0, 0, 3.0f, 0},        // not idle while moving
        {0, true, 0, 0.5f, 0.0f, 0},     // nor with the throttle pressed
        {-1, false, 0, 0, 5, 0},         // a negative intensity brakes nothing
    };
    for (const auto& c : cases) {
        Brakes b;
        b.brakeOffThrottleIntensity = c.intensity;
        b.brakeWhileIdle = c.whileIdle;
        EXPECT_FLOAT_EQ(b.BrakeTorque(c.brake, c.throttle, c.speed), c.expected)
            << c.intensity << " " << c.whileIdle << " " << c.brake << " " << c.throttle;
    }
}
