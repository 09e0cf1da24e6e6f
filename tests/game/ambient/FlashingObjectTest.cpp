/*
 * Steps an object through simulated game time and checks that its lamp toggles once per interval
 * and holds still while the time scale is zero.
 */
#include <gtest/gtest.h>

#include "game/Scripts/Small/FlashingObject.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::FlashingObject;

namespace {
class FlashingObjectTest : public testing_support::EngineFixture {};
}  // namespace

TEST_F(FlashingObjectTest, TogglesItsObjectEveryIntervalOfGameTime) {
    auto* flash = GameObject::Create("Beacon")->AddComponent<FlashingObject>();
    flash->_go = GameObject::Create("BeaconLamp");
    flash->_flashSpeed = 0.5f;
    // Sampled between the toggles: at 0.25, 0.75, 1.25, 1.75 s.
    StepSeconds(0.25f);
    for (bool on : {true, false, true, false}) {
        EXPECT_EQ(flash->_go->activeSelf(), on) << "at " << Time::time();
        StepSeconds(0.5f);
    }
    // The loop's last step runs to 2.25 s, past the toggle at 2.0 s, so the lamp is lit when the
    // pause begins.
    Time::SetTimeScale(0.0f);
    StepSeconds(3.0f);
    EXPECT_TRUE(flash->_go->activeSelf()) << "paused with the game";
}
