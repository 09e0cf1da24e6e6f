/*
 * Checks when VehiclePart keeps the component it found and when it searches the vehicle again. One
 * part object goes through the whole test, and each call leaves the held state that the next check
 * starts from, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/VehiclePart.h"
#include "tests/platform/vehicle/VehicleScene.h"

namespace vehicle_test {
namespace {

class VehiclePartTest : public testing_support::EngineFixture {};

CameraSwitcher* AddSwitcher(VehicleController* vc, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(vc->transform(), false);
    return go->AddComponent<CameraSwitcher>();
}

TEST_F(VehiclePartTest, HeldForItsVehicleAndFoundAgainForAnotherOrWhenItStopsAnswering) {
    MakeGround();
    VehicleController* first = MakeCar();
    VehicleController* second = MakeCar({10, 0.1f, 0});
    CameraSwitcher* firstSwitcher = AddSwitcher(first, "Cameras");
    CameraSwitcher* secondSwitcher = AddSwitcher(second, "Cameras");
    VehiclePart<CameraSwitcher> part;

    EXPECT_EQ(part.Of(first), firstSwitcher);
    // Held: one added ahead of it in the hierarchy is not looked for while it still answers.
    GameObject* earlier = GameObject::Create("Earlier");
    earlier->transform()->SetParent(first->transform(), false);
    // Puts it before "Cameras", so a new search would return this switcher; getting the first one
    // again shows that no search was made.
    earlier->transform()->SetSiblingIndex(0);
    CameraSwitcher* earlierSwitcher = earlier->AddComponent<CameraSwitcher>();
    EXPECT_EQ(part.Of(first), firstSwitcher);

    // Asking for the second vehicle gives up the part held for the first, which is why the next
    // call finds the earlier switcher.
    EXPECT_EQ(part.Of(second), secondSwitcher) << "another vehicle";
    EXPECT_EQ(part.Of(first), earlierSwitcher) << "looked up again, depth first";

    earlier->SetActive(false);
    EXPECT_EQ(part.Of(first), firstSwitcher) << "a deactivated part is not held";
    // No Step follows before the check, and the earlier switcher is still inactive, so nothing is
    // left to find.
    Destroy(firstSwitcher);
    EXPECT_EQ(part.Of(first), nullptr) << "a part being destroyed is not held";
    EXPECT_EQ(part.Of(nullptr), nullptr);

    // Makes the part hold something of the second vehicle before that vehicle is destroyed.
    EXPECT_EQ(part.Of(second), secondSwitcher);
    Ref<VehicleController> gone(second);
    Destroy(second->gameObject());
    Step();
    EXPECT_EQ(part.Of(gone.get()), nullptr) << "its vehicle went";
}

}  // namespace
}  // namespace vehicle_test
