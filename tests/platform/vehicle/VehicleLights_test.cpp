/*
 * Switches lamp objects on and off by activating them. The head lamps follow the light switch,
 * while the brake and reverse lamps follow the two flags passed to Update().
 */
#include "platform/vehicle/VehicleLights.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class VehicleLightsTest : public testing_support::EngineFixture {};

TEST_F(VehicleLightsTest, HeadLightsFollowTheSwitchBrakeAndReverseLampsTheState) {
    VehicleLights lights;
    GameObject* head = GameObject::Create("Head");
    GameObject* brake = GameObject::Create("Brake");
    GameObject* reverse = GameObject::Create("Reverse");
    lights.headLights = {head, nullptr};  // a missing lamp is skipped
    lights.brakeLights = {brake};
    lights.reverseLights = {reverse};

    lights.Update(false, false);
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FALSE(brake->activeSelf());
    EXPECT_FALSE(reverse->activeSelf());

    lights.SetLightsOn(true);
    // Checked before the next Update(), so the switch itself must act on the lamps.
    EXPECT_TRUE(head->activeSelf());
    lights.Update(true, true);
    EXPECT_TRUE(head->activeSelf());
    EXPECT_TRUE(brake->activeSelf());
    EXPECT_TRUE(reverse->activeSelf());

    lights.ToggleLights();
    EXPECT_FALSE(lights.lightsOn());
    EXPECT_FALSE(head->activeSelf());
    Destroy(brake);
    // Lets the destruction go through while brakeLights still lists the lamp, so the next update
    // meets an entry whose object is gone.
    Step();
    lights.Update(false, false);  // a destroyed lamp is skipped too
    EXPECT_FALSE(reverse->activeSelf());
}
