/*
 * Feeds player input into the handler and checks what arrives in its fields. Update() copies and
 * limits the values when it is given a player and automatic input is on; otherwise the fields keep
 * what code wrote.
 */
#include "platform/vehicle/VehicleInputHandler.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/vehicle/PlayerDrivingInput.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class VehicleInputHandlerTest : public testing_support::EngineFixture {};

TEST_F(VehicleInputHandlerTest, TakesThePlayersInputOnlyWithAutomaticInput) {
    PlayerDrivingInput& player = PlayerDrivingInput::Current();
    player.throttle = 0.8f;
    player.brake = 0.3f;
    player.steering = -0.5f;

    VehicleInputHandler in;
    in.Update(&player);
    EXPECT_FLOAT_EQ(in.throttle, 0.8f);
    EXPECT_FLOAT_EQ(in.brakes, 0.3f);
    EXPECT_FLOAT_EQ(in.steering, -0.5f);
    // Throttle minus brake: 0.8 - 0.3 = 0.5.
    EXPECT_FLOAT_EQ(in.vertical, 0.5f);

    // Off: what code wrote stays, whatever the player does.
    in.autoSetInput = false;
    in.throttle = 0.0f;
    player.throttle = 1.0f;
    in.Update(&player);
    EXPECT_FLOAT_EQ(in.throttle, 0.0f);

    // No player (not the active vehicle): the values stay too.
    in.autoSetInput = true;
    in.throttle = 0.25f;
    in.Update(nullptr);
    EXPECT_FLOAT_EQ(in.throttle, 0.25f);
}

TEST_F(VehicleInputHandlerTest, ValuesAreKeptInRangeAndNaNBecomesZero) {
    PlayerDrivingInput player;
    player.throttle = 3.0f;
    // NaN fails every ordered comparison, so a plain range check could let it through; it has to
    // end as zero.
    player.brake = std::numeric_limits<float>::quiet_NaN();
    player.steering = -7.0f;
    VehicleInputHandler in;
    in.Update(&player);
    EXPECT_FLOAT_EQ(in.throttle, 1.0f);
    EXPECT_FLOAT_EQ(in.brakes, 0.0f);
    EXPECT_FLOAT_EQ(in.steering, -1.0f);
    EXPECT_FLOAT_EQ(in.vertical, 1.0f);
}
