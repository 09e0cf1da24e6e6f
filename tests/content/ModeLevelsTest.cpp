// The levels of the other modes played through the HUD: a trailer backed onto, towed through
// its gate and parked; the truck's and the bus's own vehicles; free drive; a survival round.
#include <gtest/gtest.h>

#include <string>

#include "content/levels/LevelBuilder.h"
#include "content/levels/TrailerReadyLink.h"
#include "content/scenes/HudScene.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::CheckpointManager;
using velbrook::UIManager;
using velbrook::content::HudScene;
using velbrook::content::LevelBuilder;

namespace content_test {
namespace {

// Level tests start in PlayFromMenu and then read the loaded scene directly. The helpers hold no
// state, so each call sees the scene as it is at that moment.
class ModeLevelsTest : public ContentFixture {
protected:
    // A null reference counts as not shown, so a true result also means the reference may be
    // dereferenced, which the trailer test relies on for its parking spot.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // Null when the level has no object of that name or the object lacks the component, so callers
    // assert the result before using it.
    static CheckpointManager* Manager() {
        GameObject* go = GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
        return go ? go->GetComponent<CheckpointManager>() : nullptr;
    }
    // Lets the pedal up through its pointer handler, as a lifted finger would, where the tests
    // press it by writing a value.
    static void ReleaseThrottle() {
        PointerEventData finger;
        Pedal("ThrottlePedal")->OnPointerUp(finger);
    }

    /// Sets the vehicle down in the middle of `spot`, facing its way, held on the brake in D.
    void StandIn(UIManager& ui, VehicleController& vehicle, const velbrook::ParkingSpot& spot) {
        // Gear and brake are set before the move so that the vehicle is already held when it
        // arrives. Nothing here steps the simulation: the caller has to, before it reads the spot.
        ui._gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
        Pedal("BrakePedal")->SetValue(1.0f);
        const Vector3 at = spot.transform()->position();
        // The height is the constant 0.1, not the spot's own, so this suits levels whose ground
        // lies near y = 0.
        vehicle.rigidbody->MovePosition({at.x, 0.1f, at.z});
        vehicle.rigidbody->MoveRotation(spot.transform()->rotation());
    }
};

// The stages depend on each other in this order: hitching enables the gate, passing the gate shows
// the spot, and standing in the spot finishes the level. The test never steers, so trailer, gate
// and bay must lie in line along z.
TEST_F(ModeLevelsTest, TrailerLevelOneIsBackedOntoTowedThroughItsGateAndParked) {
    UIManager* ui = PlayFromMenu(2, 1, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    auto* hitch = car->GetComponentInChildren<TrailerHitch>();
    auto* trailer = FindObjectOfType<Trailer>();
    ASSERT_TRUE(hitch && trailer);
    CheckpointManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->_trailerMode);
    // With a single checkpoint, passing index 0 is enough to bring up the spot.
    ASSERT_EQ(manager->_checkpoints.size(), 1u);
    velbrook::Checkpoint* gate = manager->_checkpoints[0].get();
    EXPECT_FALSE(gate->_enabled) << "nothing shows before the trailer is on";
    EXPECT_FALSE(Shown(gate->_activeState));
    EXPECT_FALSE(Shown(manager->ParkingSpot));

    // Back onto the drawbar: the hitch takes it and the gate opens.
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_REVERSE);
    Pedal("ThrottlePedal")->SetValue(0.25f);
    ASSERT_TRUE(StepUntil([&] { return hitch->isAttached(); }, 900)) << "never hitched";
    EXPECT_EQ(hitch->attachedTrailer(), trailer);
    ReleaseThrottle();
    Pedal("BrakePedal")->SetValue(1.0f);
    // The gate is read two steps after the hitch closes, while the full brake holds car and
    // trailer.
    Step(2);
    EXPECT_TRUE(gate->_enabled);
    EXPECT_TRUE(Shown(gate->_activeState));
    EXPECT_FALSE(Shown(manager->ParkingSpot));

    // Forward through the gate, which shows the spot, and into the bay.
    Pedal("BrakePedal")->SetValue(0.0f);
    // The throttle is still up from the hitching, so the slider goes from reverse to drive with no
    // power on.
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
    Pedal("ThrottlePedal")->SetValue(0.4f);
    // The gate lies before z = 8, so by then it must have been passed and switched off.
    ASSERT_TRUE(StepUntil([&] { return car->transform()->position().z > 8.0f; }, 1200));
    EXPECT_FALSE(gate->_enabled) << "reached";
    ASSERT_TRUE(Shown(manager->ParkingSpot));
    // The throttle stays at 0.4 until z = 22 and braking starts there, so the car comes to rest
    // somewhat beyond 22, and the bay has to allow for that.
    ASSERT_TRUE(StepUntil([&] { return car->transform()->position().z > 22.0f; }, 1200));
    ReleaseThrottle();
    Pedal("BrakePedal")->SetValue(0.6f);
    auto* spot = manager->ParkingSpot->GetComponent<velbrook::ParkingSpot>();
    ASSERT_TRUE(StepUntil([&] { return spot->_parkedCorrectly; }, 400)) << "never turned green";
    EXPECT_EQ(spot->colliders.size(), 2u) << "the car and the trailer";
    ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 300));
    EXPECT_TRUE(hitch->isAttached());
    EXPECT_EQ(ui->collisionCount, 0);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// The mode to play and the name of the vehicle that its level brings along. The name is also the
// test's suffix, so it must be unique and made of letters and digits.
struct OwnVehicleCase {
    int mode;
    const char* vehicle;
};

class OwnVehicleLevelsTest : public ModeLevelsTest, public testing::WithParamInterface<OwnVehicleCase> {};

TEST_P(OwnVehicleLevelsTest, TheLevelsOwnVehicleIsPickedUpAndWinsInItsSpot) {
    UIManager* ui = PlayFromMenu(GetParam().mode, 1, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* vehicle = VehicleController::ActiveVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->name(), GetParam().vehicle) << "no garage vehicle was spawned";
    // A garage vehicle spawned beside the level's own would make this 2, even if the active one
    // had the right name.
    EXPECT_EQ(FindObjectsOfType<VehicleController>().size(), 1u);
    EXPECT_EQ(ui->_currentVehicleController.get(), vehicle) << "the HUD drives it";
    auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
    ASSERT_NE(spot, nullptr);
    StandIn(*ui, *vehicle, *spot);
    ASSERT_TRUE(StepUntil([&] { return spot->_parkedCorrectly; }, 300)) << "never turned green";
    EXPECT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 200));
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// The suffix comes from the vehicle's name, so the first case runs as
// Modes/OwnVehicleLevelsTest.TheLevelsOwnVehicleIsPickedUpAndWinsInItsSpot/BoxTruck.
INSTANTIATE_TEST_SUITE_P(Modes, OwnVehicleLevelsTest,
                         testing::Values(OwnVehicleCase{3, "BoxTruck"}, OwnVehicleCase{4, "CityBus"}),
                         [](const auto& info) { return std::string(info.param.vehicle); });

TEST_F(ModeLevelsTest, FreeDriveIsPlayedInTheEnvironmentOfItsNumber) {
    UIManager* ui = PlayFromMenu(5, 3, 3);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(SceneManager::GetSceneByName("Level_5_3").isLoaded());
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
    ASSERT_NE(spot, nullptr);
    StandIn(*ui, *car, *spot);
    ASSERT_TRUE(StepUntil([&] { return spot->_parkedCorrectly; }, 300));
    EXPECT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 200));
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// The last argument asks for survival: the mode passed is 1, yet the scene expected is Level_6_1.
TEST_F(ModeLevelsTest, ASurvivalParkingCountsAndMovesOnToAnotherSpot) {
    UIManager* ui = PlayFromMenu(1, 1, 1, 0, true);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(SceneManager::GetSceneByName("Level_6_1").isLoaded());
    CheckpointManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->_survivalMode);
    int shown = 0;
    // The spots are direct children of the manager, and each active one adds 1 to the sum.
    for (Transform* child : manager->transform()->children()) shown += child->gameObject()->activeSelf();
    EXPECT_EQ(shown, 1) << "one spot at a time";
    ASSERT_TRUE(manager->_curParkingSpot);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    // Kept to tell the next spot from this one. It is read again after the change, so the manager
    // must switch the old spot off and not destroy it.
    GameObject* first = manager->_curParkingSpot.get();
    StandIn(*ui, *car, *first->GetComponent<velbrook::ParkingSpot>());
    // Waits for a different object, so a round that picked the same spot twice running would time
    // out here.
    ASSERT_TRUE(StepUntil([&] { return manager->_curParkingSpot.get() != first; }, 400))
        << "the parking was never counted";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(manager->_curParkingSpot->activeSelf());
    EXPECT_FALSE(ui->_levelFinished) << "the quota is more than one";
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

}  // namespace
}  // namespace content_test
