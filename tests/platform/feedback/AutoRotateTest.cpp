/*
 * Checks that AutoRotate turns an object by its speed in degrees per second of game time, about
 * its own axis, and stops when told to or when the game is paused. Orientations are compared
 * before and after a known number of frames.
 */
#include <gtest/gtest.h>

#include "platform/feedback/AutoRotate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class AutoRotateTest : public testing_support::EngineFixture {};

TEST_F(AutoRotateTest, TurnsAtItsSpeedWhileRotatingAndOnGameTime) {
    GameObject* table = GameObject::Create("Turntable");
    auto* rot = table->AddComponent<AutoRotate>();
    rot->speed = 45.0f;
    Step();  // Start; the first Update turns by one frame
    Quaternion start = table->transform()->localRotation();

    Step(60);
    EXPECT_NEAR(Quaternion::Angle(start, table->transform()->localRotation()), 45.0f, 0.1f);
    // Pitch and roll stay at zero, so the axis used when none is set is the vertical one.
    Vector3 euler = table->transform()->localEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);

    rot->rotating = false;
    Quaternion stopped = table->transform()->localRotation();
    Step(60);
    // Exact equality: while switched off, the rotation must not be written at all.
    EXPECT_EQ(table->transform()->localRotation(), stopped);

    rot->rotating = true;
    Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_NEAR(Quaternion::Angle(stopped, table->transform()->localRotation()), 0.0f, 1e-3f)
        << "a paused game stops it";

    // A wheel turns about its own axle, wherever the vehicle points.
    Time::SetTimeScale(1.0f);
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* spin = wheel->AddComponent<AutoRotate>();
    spin->axis = Vector3::right();
    spin->speed = -90.0f;
    Step();
    Vector3 axleBefore = wheel->transform()->right();
    Step(30);
    // In 30 frames the wheel turns 45 degrees. Its axle points along world -z, so turning about
    // world x instead would swing the axle's tip by about 0.77, far beyond the tolerance.
    EXPECT_NEAR(Vector3::Distance(axleBefore, wheel->transform()->right()), 0.0f, 1e-4f);
}
