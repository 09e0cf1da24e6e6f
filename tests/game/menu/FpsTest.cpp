// The debug frames-per-second overlay.
#include <gtest/gtest.h>

#include "game/Scripts/Small/Fps.h"
#include "platform/ui/GUI.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::Fps;

namespace {

class FpsTest : public testing_support::EngineFixture {};

TEST_F(FpsTest, DrawsTheRoundedRateInABlackLabelOverTheGreyBox) {
    auto* fps = GameObject::Create("Record")->AddComponent<Fps>();
    Step();
    // The default step is a sixtieth of a second, and the rate is one divided by the frame time.
    EXPECT_FLOAT_EQ(fps->count, 60.0f);
    const auto& draws = GUI::Draws();
    // An assert, since indexing below would run past the end if a draw were missing.
    ASSERT_EQ(draws.size(), 2u);
    const Rect box{100, 100, 300, 50};
    EXPECT_EQ(draws[0].kind, GUI::Draw::Kind::Texture);
    EXPECT_EQ(draws[0].texture, Texture2D::linearGrayTexture()->name());
    EXPECT_EQ(draws[0].rect, box);
    EXPECT_EQ(draws[0].depth, 2);
    EXPECT_EQ(draws[1].kind, GUI::Draw::Kind::Label);
    EXPECT_EQ(draws[1].text, "FPS: 60");
    EXPECT_EQ(draws[1].rect, box);
    EXPECT_EQ(draws[1].color, Color(0, 0, 0, 1));
    EXPECT_EQ(draws[1].fontSize, 40);
    EXPECT_EQ(draws[1].depth, 2);

    // Halves go to the even neighbour.
    for (auto [count, text] : {std::pair{62.5f, "FPS: 62"}, {63.5f, "FPS: 64"}, {59.4f, "FPS: 59"}}) {
        // 62.5 becoming 62 rules out rounding halves up, and 63.5 becoming 64 rules out cutting
        // off the fraction.
        fps->count = count;
        Step(1, 0.0f);  // no time passes: the routine does not measure again
        ASSERT_EQ(GUI::Draws().size(), 2u);
        EXPECT_EQ(GUI::Draws()[1].text, text);
    }

    fps->SetEnabled(false);
    Step();
    EXPECT_TRUE(GUI::Draws().empty()) << "a disabled overlay draws nothing";
}

TEST_F(FpsTest, MeasuresEveryTenthOfGameTimeSoAPauseFreezesTheValue) {
    auto* fps = GameObject::Create("Record")->AddComponent<Fps>();
    Step();
    // Ten frames of a thirtieth cover about 0.33 s, enough for several measurements.
    Step(10, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(fps->count, 30.0f);
    // At scale zero no game time passes, so these frames at a different rate must not reach the
    // count.
    Time::SetTimeScale(0.0f);
    Step(10, 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(fps->count, 30.0f);
    EXPECT_EQ(GUI::Draws()[1].text, "FPS: 30");
    Time::SetTimeScale(1.0f);
    // Twenty frames make about 0.17 s, which is more than one interval, so a new measurement is
    // certain.
    Step(20, 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(fps->count, 120.0f);
}

// Dividing by a zero frame time gives infinity, which has no integer value. The label shows the
// largest 32-bit int instead.
TEST_F(FpsTest, AZeroFrameTimeShowsASaturatedNumber) {
    auto* fps = GameObject::Create("Record")->AddComponent<Fps>();
    Step(1, 0.0f);
    EXPECT_TRUE(std::isinf(fps->count));
    ASSERT_EQ(GUI::Draws().size(), 2u);
    EXPECT_EQ(GUI::Draws()[1].text, "FPS: 2147483647");
}

}  // namespace
