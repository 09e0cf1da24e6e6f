/*
 * Checks colour interpolation inside and outside the 0 to 1 range, and the alpha of the named
 * colours.
 */
#include <gtest/gtest.h>

#include "platform/render/Color.h"

using engine::Color;

namespace {

TEST(ColorTest, LerpClampsItsFractionAndLerpUnclampedDoesNot) {
    const Color from{0, 0.5f, 1, 0};
    const Color to{1, 0.5f, 0, 1};
    struct Case {
        float t;
        Color clamped;
        Color unclamped;
    };
    // At t = 2 the unclamped blue is 1 + (0 - 1) * 2 = -1 and red is 2, while the clamped result
    // stops at the end colour. These values are exact in binary, so plain equality works.
    const Case cases[] = {
        {0.0f, from, from},
        {0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {1.0f, to, to},
        {-1.0f, from, {-1, 0.5f, 2, -1}},
        {2.0f, to, {2, 0.5f, -1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::Lerp(from, to, c.t), c.clamped) << "t=" << c.t;
        EXPECT_EQ(Color::LerpUnclamped(from, to, c.t), c.unclamped) << "t=" << c.t;
    }
}

TEST(ColorTest, NamedColoursAreOpaqueExceptClear) {
    EXPECT_EQ(Color(), Color::black());
    EXPECT_EQ(Color::clear().a, 0.0f);
    for (Color c : {Color::white(), Color::black(), Color::red(), Color::green(), Color::blue(),
                    Color::yellow(), Color::gray()})
        EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(Color::red().WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
}

}  // namespace
