/*
 * Checks how a slider clamps and rounds its value, when it tells its listeners, and how a subclass
 * can build on its pointer handlers. The fixture's slider records each notification in a list, so
 * a test can tell a silent set from one that fired. The spring slider calls the base handler first
 * and then adds its own step, returning to 0 on release.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SliderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        slider = GameObject::Create("Slider")->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { fired.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> fired;
};

// A control that springs back on release, as the driving pedals do.
class SpringSlider : public Slider {
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData& e) override {
        Slider::OnPointerDown(e);
        log.push_back("down");
    }
    void OnPointerUp(PointerEventData& e) override {
        Slider::OnPointerUp(e);
        // Read after the base handler has run, so the log shows whether the base had already
        // cleared the pressed state.
        log.push_back(isPointerDown() ? "up:still-down" : "up");
        SetValue(0.0f);
    }
};

}  // namespace

TEST_F(SliderTest, ValueChangedFiresOnlyWhenTheClampedValueChanges) {
    // Inside this test the local type hides the fixture's Step method.
    struct Step {
        float set;
        float value;
        bool fires;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Starts at 0 in 0..1.
    for (Step s : {Step{0.0f, 0.0f, false}, Step{0.4f, 0.4f, true}, Step{0.4f, 0.4f, false},
                   Step{1.5f, 1.0f, true}, Step{7.0f, 1.0f, false}, Step{nan, 1.0f, false},
                   Step{-2.0f, 0.0f, true}, Step{-0.1f, 0.0f, false}}) {
        // The cases build on one another, as the slider keeps its value between them: 1.5 clamps
        // to 1 and fires, then 7 clamps to the same 1 and stays silent. NaN is ignored and leaves
        // the 1 in place.
        fired.clear();
        slider->SetValue(s.set);
        EXPECT_EQ(slider->value(), s.value) << "set " << s.set;
        EXPECT_EQ(fired, s.fires ? std::vector<float>{s.value} : std::vector<float>{}) << "set " << s.set;
    }
}

TEST_F(SliderTest, SilentSetsBoundsAndWholeNumbers) {
    slider->SetValueWithoutNotify(0.7f);
    EXPECT_EQ(slider->value(), 0.7f);
    EXPECT_TRUE(fired.empty());

    // Narrowing the range moves the value, and that is a change like any other.
    slider->SetMaxValue(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(fired, std::vector<float>{0.5f});
    fired.clear();
    // The value is 0.5 and already fits the wider range, so there is nothing to report.
    slider->SetMaxValue(2.0f);
    EXPECT_TRUE(fired.empty()) << "widening leaves the value where it is";

    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);  // 0.5 rounds half to even: 0
    EXPECT_EQ(slider->value(), 0.0f);
    for (auto [in, out] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {3.2f, 3.0f}, {12.0f, 10.0f}}) {
        // The ties 2.5 and 3.5 go to their even neighbours 2 and 4, and 12 is clamped to the
        // maximum of 10.
        slider->SetValue(in);
        EXPECT_EQ(slider->value(), out) << "in " << in;
    }
}

TEST_F(SliderTest, SubclassExtendsThePointerHandlers) {
    auto* pedal = GameObject::Create("Pedal")->AddComponent<SpringSlider>();
    std::vector<float> values;
    pedal->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    PointerEventData touch;
    pedal->OnPointerDown(touch);
    EXPECT_TRUE(pedal->isPointerDown());
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), pedal->gameObject());
    pedal->SetValue(0.8f);
    pedal->OnPointerUp(touch);

    EXPECT_EQ(pedal->log, (std::vector<std::string>{"down", "up"})) << "base runs first";
    EXPECT_FALSE(pedal->isPointerDown());
    // The 0 comes from the release handler setting the value back, which notifies like any other
    // change.
    EXPECT_EQ(values, (std::vector<float>{0.8f, 0.0f}));

    // A pedal that is not interactable is still pressed, but it takes no selection.
    EventSystem::current().SetSelectedGameObject(nullptr);
    pedal->SetInteractable(false);
    pedal->OnPointerDown(touch);
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
}
