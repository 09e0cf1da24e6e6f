// The world around the player in the game's own scenes: the lane's traffic light, the depot's
// gate, and the environments' outer road and cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes/EnvironmentScenes.h"
#include "content/scenes/HudScene.h"
#include "game/Scripts/Small/EnableOnTrigger.h"
#include "game/Scripts/Small/RedLightTrigger.h"
#include "game/Scripts/Small/SplineAnimateController.h"
#include "game/Scripts/Small/SplineCustomInstantiate.h"
#include "game/Scripts/Small/TrafficLight.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::UIManager;
using velbrook::content::HudScene;

namespace content_test {
namespace {

/// Counts the vehicles' red-light colliders entering its object's trigger.
class ZoneProbe : public Behaviour {
public:
    // The comparison adds 1 or 0, so colliders with other tags leave the count alone. It counts
    // entries, not the steps spent inside.
    int entered = 0;
    void OnTriggerEnter(Collider& other) override { entered += other.CompareTag("RedLightCollider"); }
};

// The lane tests call StartLaneLevel first, which sets probe, then wait for the phase they want
// and call CrossTheZone, which drives and brakes through the HUD's own controls.
class AmbientWorldTest : public ContentFixture {
protected:
    // Puts the gear slider in drive and sets the throttle. The value holds over the following
    // steps until Stop is called. The HUD must be up, because Pedal returns null without it.
    void Drive(UIManager& ui, float throttle) {
        ui._gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
        Pedal("ThrottlePedal")->SetValue(throttle);
    }
    // Releases the throttle as a lifted finger would, then holds the brake fully down. No step
    // runs here, so the car slows down only in the steps that the caller takes next.
    void Stop() {
        PointerEventData finger;
        Pedal("ThrottlePedal")->OnPointerUp(finger);
        Pedal("BrakePedal")->SetValue(1.0f);
    }

    /// Car level 4: along the lane, through the stop line just ahead of the start. Returns the
    /// light, with a probe on its zone.
    velbrook::TrafficLight* StartLaneLevel(UIManager*& ui) {
        // Mode 1, level 4, environment 1. The caller's ui is set even when the light isn't found,
        // so the returned pointer is the one to check.
        ui = PlayFromMenu(1, 4, 1);
        if (!ui) return nullptr;
        GameObject* go = GameObject::Find("LaneTrafficLight");
        auto* light = go ? go->GetComponent<velbrook::TrafficLight>() : nullptr;
        // RedLightTrigger is the light's zone object here, and the script of the same name is a
        // component on it. The probe sits on that same object to see the same entries as the
        // script.
        if (light) probe = light->RedLightTrigger->AddComponent<ZoneProbe>();
        return light;
    }
    /// Drives until the car's middle is past the zone.
    bool CrossTheZone(UIManager& ui, const velbrook::TrafficLight& light) {
        VehicleController* car = VehicleController::ActiveVehicle();
        // The target is 3 units past the light along z, the direction of the lane, so the car has
        // gone through the zone and not just touched it.
        const float beyond = light.transform()->position().z + 3.0f;
        Drive(ui, 0.7f);
        bool crossed = StepUntil([&] { return car->transform()->position().z > beyond; }, 600);
        // Brakes even when the wait timed out, so the car is never left under throttle.
        Stop();
        return crossed;
    }

    // Owned by the engine and null until StartLaneLevel finds a light. FreshEngine ends its life,
    // so the level must be started again before the next read.
    ZoneProbe* probe = nullptr;
};

}  // namespace

TEST_F(AmbientWorldTest, ACarRunningTheRedLightIsReportedOnceAndOneCrossingInGreenNotAtAll) {
    // In red: one report, and the zone is disarmed for the rest of the phase.
    UIManager* ui = nullptr;
    velbrook::TrafficLight* light = StartLaneLevel(ui);
    ASSERT_NE(light, nullptr);
    auto* zone = light->RedLightTrigger->GetComponent<velbrook::RedLightTrigger>();
    // The zone's object is active only for the red phase, so its activation marks the start of
    // red.
    ASSERT_TRUE(StepUntil([&] { return light->RedLightTrigger->activeSelf(); }, 900)) << "never turned red";
    Step(2);
    EXPECT_TRUE(zone->_active) << "armed for the red phase";
    ASSERT_TRUE(CrossTheZone(*ui, *light));
    // Checked after the crossing: had the light changed on the way, the single entry would say
    // nothing about a whole crossing in red.
    EXPECT_TRUE(light->RedLight->activeSelf()) << "still red when the car crossed";
    EXPECT_EQ(probe->entered, 1);
    EXPECT_FALSE(zone->_active) << "reported, then disarmed";
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));

    // In green: the zone is off and nothing is reported.
    FreshEngine();
    light = StartLaneLevel(ui);
    ASSERT_NE(light, nullptr);
    zone = light->RedLightTrigger->GetComponent<velbrook::RedLightTrigger>();
    // Waits for red and then for green, so the car sets off at the start of a green phase and not
    // near the end of one. The red phase also arms the zone, which the last check on _active
    // needs.
    ASSERT_TRUE(StepUntil([&] { return light->RedLightTrigger->activeSelf(); }, 900));
    ASSERT_TRUE(StepUntil([&] { return light->GreenLight->activeSelf(); }, 900));
    ASSERT_TRUE(CrossTheZone(*ui, *light));
    EXPECT_TRUE(light->GreenLight->activeSelf()) << "still green when the car crossed";
    EXPECT_EQ(probe->entered, 0);
    // Only a report clears the flag. It is still set, so the silence comes from the zone's object
    // being off.
    EXPECT_TRUE(zone->_active) << "the red phase's arming was never used";
    EXPECT_EQ(ui->collisionCount, 0);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

TEST_F(AmbientWorldTest, TheTruckLiftsTheDepotGateAndItComesDownBehindIt) {
    UIManager* ui = PlayFromMenu(3, 1, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* truck = VehicleController::ActiveVehicle();
    ASSERT_NE(truck, nullptr);
    GameObject* go = GameObject::Find("DepotGate");
    ASSERT_NE(go, nullptr);
    auto* gate = go->GetComponent<velbrook::EnableOnTrigger>();
    Transform* arm = go->transform()->Find("BarrierArm");
    ASSERT_NE(arm, nullptr);
    // Brings the angle into -180 to 180 and drops the sign, so the arm may turn either way: 275
    // degrees becomes -85 and then 85, and 359.5 becomes 0.5.
    auto lift = [&] { return std::fabs(std::remainder(arm->localEulerAngles().z, 360.0f)); };
    EXPECT_FALSE(gate->isOpen());

    Drive(*ui, 0.6f);
    // The waits follow the order of events: the gate opens, the arm rises, the gate closes. The
    // throttle stays on throughout, because the truck has to clear the gate before it can close.
    ASSERT_TRUE(StepUntil([&] { return gate->isOpen(); }, 900)) << "never reached the gate";
    ASSERT_TRUE(StepUntil([&] { return lift() > 80.0f; }, 200)) << "the arm lifted";
    ASSERT_TRUE(StepUntil([&] { return !gate->isOpen(); }, 900)) << "never cleared the gate";
    EXPECT_GT(truck->transform()->position().z, 0.0f) << "it closes behind the truck";
    Stop();
    EXPECT_TRUE(StepUntil([&] { return lift() < 1.0f; }, 200)) << "the arm came down";
    EXPECT_EQ(ui->collisionCount, 0) << "the gate never costs a collision";
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

TEST_F(AmbientWorldTest, EveryEnvironmentHasItsOuterRoadAndItsCamerasRenderWithShadows) {
    for (const auto& def : velbrook::content::EnvironmentScenes::Defs()) {
        SCOPED_TRACE(def.name);
        FreshEngine();
        // Read from the new engine before the scene loads, as the value that both cameras must
        // report.
        const float shadows = QualitySettings::shadowDistance();
        ASSERT_GT(shadows, 0.0f);
        SceneManager::LoadScene(def.name);
        Step(3);
        GameObject* overview = GameObject::Find("Main Camera");
        ASSERT_NE(overview, nullptr);
        auto* overviewCamera = overview->GetComponent<Camera>();
        EXPECT_EQ(overviewCamera->lastShadowDistance(), shadows) << "only the mirrors go without";

        auto riders = FindObjectsOfType<velbrook::SplineAnimateController>();
        EXPECT_EQ(riders.size(), 3u);
        // The start positions are kept in the order of riders, so the same index compares the same
        // rider later.
        std::vector<Vector3> before;
        for (auto* r : riders) before.push_back(r->transform()->position());
        int decorations = 0;
        for (auto* d : FindObjectsOfType<velbrook::SplineCustomInstantiate>())
            decorations += static_cast<int>(d->instances().size());
        EXPECT_GT(decorations, 50) << "trees and lamps line the road";

        // Once the level's vehicle is driven, its own camera renders with shadows.
        ASSERT_TRUE(StepUntil([] { return VehicleController::ActiveVehicle() != nullptr; }, 600));
        // Gives the vehicle's camera a few frames to render, since lastShadowDistance reports on a
        // past render.
        Step(3);
        Camera* driving = Camera::main();
        ASSERT_NE(driving, nullptr);
        EXPECT_NE(driving, overviewCamera);
        EXPECT_EQ(driving->lastShadowDistance(), shadows);
        StepSeconds(1.0f);
        // The distance covers the wait for the vehicle as well as the last second. One rider more
        // than 1 unit from its start is enough, so the others may be standing or back near theirs.
        int moved = 0;
        for (size_t i = 0; i < riders.size(); ++i)
            moved += Vector3::Distance(riders[i]->transform()->position(), before[i]) > 1.0f;
        EXPECT_GE(moved, 1) << "the traffic rides";
        EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
        EXPECT_TRUE(UnexpectedWarnings().empty()) << Joined(UnexpectedWarnings());
    }
}

}  // namespace content_test
