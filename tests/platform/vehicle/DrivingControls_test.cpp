// The on-screen steering wheel and pedals feed the player's driving input.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/PedalInput.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class DrivingControlsTest : public testing_support::EngineFixture {};

TEST_F(DrivingControlsTest, PedalSlidersSetThrottleAndBrakeAndAHiddenPedalIsReleased) {
    GameObject* gas = GameObject::Create("Gas");
    auto* gasSlider = gas->AddComponent<Slider>();
    gas->AddComponent<PedalInput>();
    GameObject* brake = GameObject::Create("Brake");
    auto* brakeSlider = brake->AddComponent<Slider>();
    brake->AddComponent<PedalInput>()->pedal = PedalInput::Pedal::Brake;
    PlayerDrivingInput& in = PlayerDrivingInput::Current();

    gasSlider->SetValue(0.7f);
    brakeSlider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(in.throttle, 0.7f);
    EXPECT_FLOAT_EQ(in.brake, 0.2f);
    gasSlider->SetValue(0.0f);  // the pedal springs back
    EXPECT_FLOAT_EQ(in.throttle, 0.0f);

    brake->SetActive(false);
    EXPECT_FLOAT_EQ(in.brake, 0.0f);
    brakeSlider->SetValue(0.9f);  // no longer bound
    EXPECT_FLOAT_EQ(in.brake, 0.0f);
    brake->SetActive(true);  // bound again, at the slider's value
    EXPECT_FLOAT_EQ(in.brake, 0.9f);
}

TEST_F(DrivingControlsTest, SteeringWheelTurnsWithTheFingerAndSpringsBack) {
    auto* wheel = GameObject::Create("Wheel")->AddComponent<SteeringWheelInput>();
    wheel->centerX = 100.0f;
    wheel->centerY = 100.0f;
    wheel->maxWheelAngle = 180.0f;
    wheel->returnSpeed = 360.0f;
    PlayerDrivingInput& in = PlayerDrivingInput::Current();

    // From the top of the wheel a quarter turn clockwise to its right side.
    PointerEventData p{0, 100.0f, 200.0f};
    wheel->OnPointerDown(p);
    p = {0, 200.0f, 100.0f};
    wheel->OnDrag(p);
    EXPECT_NEAR(wheel->angle(), 90.0f, 1e-3f);
    EXPECT_NEAR(in.steering, 0.5f, 1e-4f);
    // On round past the bottom: clamped at full lock, no jump across ±180 degrees.
    for (auto [x, y] : {std::pair{100.0f, 0.0f}, {0.0f, 100.0f}}) {
        p = {0, x, y};
        wheel->OnDrag(p);
    }
    EXPECT_FLOAT_EQ(wheel->angle(), 180.0f);
    EXPECT_FLOAT_EQ(in.steering, 1.0f);

    Step(10);  // held: stays
    EXPECT_FLOAT_EQ(in.steering, 1.0f);
    wheel->OnPointerUp(p);
    StepSeconds(0.25f);
    EXPECT_NEAR(in.steering, 0.5f, 0.05f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(in.steering, 0.0f);

    // At rest it leaves the steering to other input.
    in.steering = -0.4f;
    Step();
    EXPECT_FLOAT_EQ(in.steering, -0.4f);

    // Not interactable: a press does not take hold.
    wheel->SetInteractable(false);
    p = {0, 100.0f, 200.0f};
    wheel->OnPointerDown(p);
    p = {0, 200.0f, 100.0f};
    wheel->OnDrag(p);
    EXPECT_FLOAT_EQ(wheel->angle(), 0.0f);
}
