#include <gtest/gtest.h>

#include "game/Scripts/Small/RoofLight.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::RoofLight;

namespace {

class RoofLightTest : public testing_support::EngineFixture {};

// Records, in its own LateUpdate, whether the first lamp was on: made before the roof light,
// it runs first, so a swap in the same pass shows one frame later.
class LampProbe : public Behaviour {
public:
    Ref<GameObject> lamp;
    bool seen = false;
    void LateUpdate() override { seen = lamp->activeSelf(); }
};

}  // namespace

TEST_F(RoofLightTest, TheLampsSwapEveryIntervalAfterTheFrameUpdatesOnGameTime) {
    GameObject* go = GameObject::Create("ServiceVan");
    auto* probe = go->AddComponent<LampProbe>();
    auto* roof = go->AddComponent<RoofLight>();
    roof->_light_1 = GameObject::Create("Lamp_1");
    roof->_light_2 = GameObject::Create("Lamp_2");
    roof->_light_2->SetActive(false);
    roof->_flickerTime = 0.25f;
    probe->lamp = roof->_light_1;

    StepSeconds(0.2f);
    EXPECT_TRUE(roof->_light_1->activeSelf());
    StepSeconds(0.1f);  // 0.3 s: the first swap
    EXPECT_FALSE(roof->_light_1->activeSelf());
    EXPECT_TRUE(roof->_light_2->activeSelf());
    StepSeconds(0.25f);
    EXPECT_TRUE(roof->_light_1->activeSelf());
    EXPECT_FALSE(roof->_light_2->activeSelf());
    EXPECT_GT(roof->_flickerTime, 0.15f) << "counting down from the interval again";
    EXPECT_LE(roof->_flickerTime, 0.25f);

    Time::SetTimeScale(0.0f);
    StepSeconds(2.0f);
    EXPECT_TRUE(roof->_light_1->activeSelf()) << "paused with the game";
    Time::SetTimeScale(1.0f);
    // The swap lands after the other late updates of its frame.
    StepUntil([&] { return !roof->_light_1->activeSelf(); }, 60);
    EXPECT_TRUE(probe->seen) << "the probe's late update ran before the swap";
}
