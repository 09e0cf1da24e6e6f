/*
 * Checks how a pair of roadblock lamps blinks, together or in turn, and that switching the
 * component or its object off ends the blinking. Both tests build a roadblock with dark lamps,
 * step game time and compare the pair as a two-character picture such as "0-".
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/Small/Roadblock_Lights.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::Roadblock_Lights;

namespace {

class Roadblock_LightsTest : public testing_support::EngineFixture {
protected:
    Roadblock_Lights* MakeRoadblock(bool twoAtATime) {
        GameObject* go = GameObject::Create("Roadblock");
        auto* rb = go->AddComponent<Roadblock_Lights>();
        rb->_light_0 = GameObject::Create("Light_0");
        rb->_light_1 = GameObject::Create("Light_1");
        rb->_light_0->SetActive(false);
        rb->_light_1->SetActive(false);
        rb->_changeTime = 0.5f;
        rb->_twoAtATime = twoAtATime;
        return rb;
    }
    static std::string Lit(const Roadblock_Lights& rb) {
        return std::string(rb._light_0->activeSelf() ? "0" : "-") + (rb._light_1->activeSelf() ? "1" : "-");
    }
};

}  // namespace

TEST_F(Roadblock_LightsTest, BlinksTogetherOrTakesTurnsStartingWithTheFirstLight) {
    struct Case {
        bool twoAtATime;
        const char* afterChanges[4];
    };
    for (const Case& c : {Case{true, {"01", "--", "01", "--"}}, Case{false, {"0-", "-1", "0-", "-1"}}}) {
        SCOPED_TRACE(c.twoAtATime);
        Roadblock_Lights* rb = MakeRoadblock(c.twoAtATime);
        // Sampling at 0.4 s puts the later samples at 0.9, 1.4, 1.9 and 2.4 s, each 0.4 s after a
        // change and clear of the toggling frame.
        StepSeconds(0.4f);
        EXPECT_EQ(Lit(*rb), "--") << "the first change comes after one interval";
        for (const char* expected : c.afterChanges) {
            StepSeconds(0.5f);
            EXPECT_EQ(Lit(*rb), expected);
        }
        Destroy(rb->gameObject());
        Step();
    }
}

TEST_F(Roadblock_LightsTest, DisablingStopsTheBlinkingForGood) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject);
        Roadblock_Lights* rb = MakeRoadblock(false);
        StepSeconds(0.6f);
        ASSERT_EQ(Lit(*rb), "0-");
        if (wholeObject) rb->gameObject()->SetActive(false);
        else rb->SetEnabled(false);
        StepSeconds(2.0f);
        if (wholeObject) rb->gameObject()->SetActive(true);
        else rb->SetEnabled(true);
        // Six intervals fit into these three seconds, and six turns would end at "0-" again. The
        // lamps alone cannot tell a stopped timer from a running one, which is why IsInvoking is
        // checked as well.
        StepSeconds(3.0f);
        EXPECT_EQ(Lit(*rb), "0-") << "kept as they were";
        EXPECT_FALSE(rb->IsInvoking("ChangeLight"));
        Destroy(rb->gameObject());
        Step();
    }
}
