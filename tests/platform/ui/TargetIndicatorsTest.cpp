/*
 * Checks that an indicator is shown when its component is enabled, its object is active and the
 * global switch is on, with each of the three turned off in turn.
 */
#include <gtest/gtest.h>

#include "platform/ui/TargetIndicator.h"
#include "platform/ui/TargetIndicators.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class TargetIndicatorsTest : public testing_support::EngineFixture {};

TEST_F(TargetIndicatorsTest, SingleIndicatorShowsWhenSwitchedOnAndTheGlobalFlagIsVisible) {
    EXPECT_TRUE(TargetIndicators::visible()) << "a fresh engine shows its indicators";
    auto* gate = GameObject::Create("Gate")->AddComponent<TargetIndicator>();
    gate->SetEnabled(false);
    EXPECT_FALSE(gate->isShown());
    gate->SetEnabled(true);
    EXPECT_TRUE(gate->isShown());

    TargetIndicators::Toggle();
    EXPECT_FALSE(TargetIndicators::visible());
    EXPECT_FALSE(gate->isShown()) << "the global switch hides every indicator";
    TargetIndicators::Toggle();
    EXPECT_TRUE(gate->isShown());

    gate->gameObject()->SetActive(false);
    EXPECT_FALSE(gate->isShown());

    // Leaves the switch off before the reset, so the check that follows proves the reset turned it
    // on again.
    TargetIndicators::Toggle();
    Engine::Reset();
    EXPECT_TRUE(TargetIndicators::visible()) << "the switch starts over with each engine";
}
