/*
 * Checks that immediate-mode GUI calls made in OnGUI are recorded as a list of draws, each with
 * the colour, font size and depth in force when it was made. A helper behaviour runs a test's
 * callable in each pass, and stepping the engine produces the pass. The list is rebuilt for each
 * pass, while the drawing state carries over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/GUI.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

/// Runs a callable in each GUI pass.
class Painter : public Behaviour {
public:
    std::function<void()> paint;
    void OnGUI() override {
        if (paint) paint();
    }
};

class GUITest : public testing_support::EngineFixture {};

TEST_F(GUITest, EachPassRecordsItsDrawsWithTheStateTheyWereMadeIn) {
    auto* painter = GameObject::Create("Painter")->AddComponent<Painter>();
    painter->paint = [] {
        GUI::SetDepth(2);
        GUI::DrawTexture({100, 100, 300, 50}, Texture2D::linearGrayTexture());
        // Set between the two draws on purpose: the texture before it must be recorded white, the
        // label after it black.
        GUI::SetColor(Color::black());
        GUI::SetLabelFontSize(40);
        GUI::Label({100, 100, 300, 50}, "hello");
        GUI::DrawTexture({0, 0, 1, 1}, nullptr);  // nothing
    };
    EXPECT_TRUE(GUI::Draws().empty());
    Step();
    const auto& draws = GUI::Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].kind, GUI::Draw::Kind::Texture);
    EXPECT_EQ(draws[0].texture, "LinearGray");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(draws[0].rect, (Rect{100, 100, 300, 50}));
    EXPECT_EQ(draws[0].color, Color::white());
    EXPECT_EQ(draws[0].fontSize, 0);
    EXPECT_EQ(draws[0].depth, 2);
    EXPECT_EQ(draws[1].kind, GUI::Draw::Kind::Label);
    EXPECT_EQ(draws[1].text, "hello");
    EXPECT_EQ(draws[1].color, Color::black());
    EXPECT_EQ(draws[1].fontSize, 40);

    // The next pass starts from an empty record; the state stays.
    Step();
    EXPECT_EQ(GUI::Draws().size(), 2u);
    painter->SetEnabled(false);
    Step();
    EXPECT_TRUE(GUI::Draws().empty());
    EXPECT_EQ(GUI::color(), Color::black());
    EXPECT_EQ(GUI::labelFontSize(), 40);
    EXPECT_EQ(GUI::depth(), 2);
}

}  // namespace
