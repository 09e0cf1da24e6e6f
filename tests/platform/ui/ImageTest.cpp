/*
 * Feeds an image fill amounts inside, on and beyond the range 0 to 1 and compares what reads back
 * exactly, without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class ImageTest : public testing_support::EngineFixture {};

TEST_F(ImageTest, FillAmountIsClampedAndAFullFillReadsBackExactlyOne) {
    Image* image = GameObject::Create("Bar")->AddComponent<Image>();
    struct Case {
        float in;
        float out;
    };
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; it has to read back as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{0.25f, 0.25f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{-0.5f, 0.0f},
                   Case{1.0000001f, 1.0f}, Case{250.0f / 1.5f, 1.0f},
                   Case{std::numeric_limits<float>::infinity(), 1.0f}, Case{nan, 0.0f}}) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << "in " << c.in;
    }
    // A progress bar of 21 of 21 levels is exactly full.
    image->SetFillAmount(static_cast<float>(21) / static_cast<float>(21));
    EXPECT_EQ(image->fillAmount(), 1.0f);
}
