// The gear buttons and the pedal sliders.
#include <gtest/gtest.h>

#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

namespace velbrook {
namespace {

using namespace engine;

// Checks the gear button and the pedal slider on bare objects, without a HUD or a vehicle. A
// button swaps its two letters at once and moves a shared handle to its own height over some
// frames. A pedal slider turns its value into a tilt of a 3D object and returns to zero when it is
// released or disabled. Both are also run with their object references left empty, where they must
// keep working without logging an error.
class GearWidgetsTest : public testing_support::EngineFixture {};

TEST_F(GearWidgetsTest, SelectingAButtonSwapsItsLetterAndSlidesTheHandleToIt) {
    GameObject* handle = GameObject::Create("Handle");
    // Handle and button differ in all three coordinates, so the end position shows which were
    // taken over: (12, 60, 3) and not (-40, 60, 9).
    handle->transform()->SetLocalPosition({12, -60, 3});
    GameObject* go = GameObject::Create("Gear_D");
    go->transform()->SetLocalPosition({-40, 60, 9});
    auto* button = go->AddComponent<GearChangeButton>();
    GameObject* normal = GameObject::Create("Normal");
    GameObject* selected = GameObject::Create("Selected");
    // Starts hidden, as on an unselected button, so that the swap can be seen.
    selected->SetActive(false);
    button->_gearNameMesh_notSelected = normal;
    button->_gearNameMesh_selected = selected;
    button->_gearShiftHandle = handle;

    button->Select();
    EXPECT_TRUE(button->_selected);
    EXPECT_TRUE(selected->activeSelf());
    EXPECT_FALSE(normal->activeSelf());
    // The letters have already changed, but the handle takes its time: still on the way after 0.1
    // s, arrived by 0.25 s.
    StepSeconds(0.1f);
    const Vector3 mid = handle->transform()->localPosition();
    EXPECT_GT(mid.y, -60.0f);
    EXPECT_LT(mid.y, 60.0f);
    StepSeconds(0.15f);
    // Only the height follows the button.
    const Vector3 end = handle->transform()->localPosition();
    EXPECT_FLOAT_EQ(end.x, 12.0f);
    EXPECT_FLOAT_EQ(end.y, 60.0f);
    EXPECT_FLOAT_EQ(end.z, 3.0f);

    button->Deselect();
    EXPECT_FALSE(button->_selected);
    EXPECT_FALSE(selected->activeSelf());
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FLOAT_EQ(handle->transform()->localPosition().y, 60.0f);  // the handle stays
}

TEST_F(GearWidgetsTest, AButtonWithNothingWiredOnlyKeepsItsFlag) {
    auto* button = GameObject::Create("Gear")->AddComponent<GearChangeButton>();
    button->Select();
    EXPECT_TRUE(button->_selected);
    button->Deselect();
    EXPECT_FALSE(button->_selected);
    // Gives any movement that Select may have started without a handle the frames in which to log
    // an error.
    Step(20);
    EXPECT_EQ(ErrorCount(), 0);
}

float PedalTilt(GameObject* pedal) {
    // Degrees about x, in -180..180.
    float x = pedal->transform()->eulerAngles().x;
    // A slight backward tilt can come back as nearly a full turn: 350 becomes 350 - 360 = -10.
    return x > 180.0f ? x - 360.0f : x;
}

TEST_F(GearWidgetsTest, PedalTiltsWithItsValueAndLiesFlatWhenReleased) {
    GameObject* pedal = GameObject::Create("Pedal3D");
    auto* slider = GameObject::Create("Throttle")->AddComponent<SliderPedals>();
    slider->Pedal3DObject = pedal;
    Step();  // the slider starts and listens to its own value

    PointerEventData press{1, 10, 10};
    slider->OnPointerDown(press);
    EXPECT_TRUE(slider->isPointerDown());
    struct Row {
        float value;
        float degrees;
    };
    // The tilt follows 45 * (value + 0.3) up to a limit of 45: 0.5 gives 45 * 0.8 = 36 and 0.2
    // gives 22.5, while 1.0 would give 58.5 and stays at 45. The 0 comes after 0.5, so it is a
    // real change of value.
    for (Row row : {Row{0.5f, 36.0f}, Row{0.0f, 13.5f}, Row{0.2f, 22.5f}, Row{0.7f, 45.0f},
                    Row{1.0f, 45.0f}}) {
        SCOPED_TRACE(row.value);
        slider->SetValue(row.value);
        EXPECT_NEAR(PedalTilt(pedal), row.degrees, 1e-3f);
        EXPECT_NEAR(pedal->transform()->eulerAngles().y, 0.0f, 1e-3f);
    }

    slider->OnPointerUp(press);
    EXPECT_FALSE(slider->isPointerDown());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // Released differs from a value of 0 under the finger, which tilts the pedal by 13.5 degrees:
    // here the rotation is reset completely.
    EXPECT_EQ(pedal->transform()->rotation(), Quaternion::identity());
}

TEST_F(GearWidgetsTest, DisablingAPedalReleasesIt) {
    GameObject* pedal = GameObject::Create("Pedal3D");
    GameObject* go = GameObject::Create("Brake");
    auto* slider = go->AddComponent<SliderPedals>();
    slider->Pedal3DObject = pedal;
    Step();
    slider->SetValue(0.8f);
    // No pointer ever went down, so the reset has to come from the disabling itself.
    go->SetActive(false);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(pedal->transform()->rotation(), Quaternion::identity());
}

TEST_F(GearWidgetsTest, APedalWithoutA3DObjectStillSpringsBack) {
    auto* slider = GameObject::Create("Throttle")->AddComponent<SliderPedals>();
    Step();
    slider->SetValue(0.6f);
    // Pedal3DObject was left unset, so press and release must work on the value alone.
    PointerEventData press{};
    slider->OnPointerDown(press);
    slider->OnPointerUp(press);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace velbrook
