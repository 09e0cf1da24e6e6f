/*
 * Checks that a camera switcher mounted under a car keeps one of its cameras active, wraps round
 * at both ends and tells the vehicle whether the view is an inside one. The fixture builds a car
 * with three cameras on a rig and marks one as inside. A second test covers the per-frame hook,
 * which follows the enabled state of the vehicle.
 */
#include "platform/vehicle/CameraSwitcher.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class CameraSwitcherTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* car = GameObject::Create("Car");
        vehicle = car->AddComponent<VehicleController>();
        GameObject* rig = GameObject::Create("Cameras");
        rig->transform()->SetParent(car->transform(), false);
        sw = rig->AddComponent<CameraSwitcher>();
        for (const char* name : {"Outside", "Inside", "Hood"}) {
            GameObject* cam = GameObject::Create(name);
            cam->transform()->SetParent(rig->transform(), false);
            sw->cameras.push_back(cam);
        }
        // Holds indices into the camera list, so 1 stands for "Inside".
        sw->insideCameras = {1};
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto& c : sw->cameras) out.push_back(c->activeSelf());
        return out;
    }
    void TearDown() override {
        // The hook installed by a test captures that test's locals by reference, so it must not
        // outlive the test.
        VehicleHooks::Reset();
        EngineFixture::TearDown();
    }

    VehicleController* vehicle = nullptr;
    CameraSwitcher* sw = nullptr;
};

TEST_F(CameraSwitcherTest, OneViewAtATimeAndNextWrapsRound) {
    Step();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(vehicle->cameraInsideVehicle);

    sw->NextCamera();
    EXPECT_EQ(sw->currentCameraIndex(), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(vehicle->cameraInsideVehicle);

    sw->NextCamera();
    // From index 1 the two calls go to 2 and then round to 0; the step back below wraps the other
    // way, from 0 to 2.
    sw->NextCamera();
    EXPECT_EQ(sw->currentCameraIndex(), 0);
    EXPECT_FALSE(vehicle->cameraInsideVehicle);
    sw->PreviousCamera();
    EXPECT_EQ(sw->currentCameraIndex(), 2);

    // With three cameras the last index is 2, so 3 is refused with a warning and the current view
    // stays.
    sw->SetCamera(3);
    EXPECT_EQ(sw->currentCameraIndex(), 2);
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(CameraSwitcherTest, TheUpdateHookRunsEveryFrameWhileTheVehicleIsEnabled) {
    int calls = 0;
    VehicleHooks::Get().cameraSwitcherUpdate = [&](CameraSwitcher& s) {
        EXPECT_EQ(&s, sw);
        ++calls;
    };
    Step(3);
    EXPECT_EQ(calls, 3);
    vehicle->SetEnabled(false);
    Step(2);
    EXPECT_EQ(calls, 3);
    vehicle->SetEnabled(true);
    Step();
    EXPECT_EQ(calls, 4);
}
