/*
 * Runs the whole way from the menu to a playable level and checks the outcome. The launch tests
 * write the player's choices into the record first, start a scene transition, step the engine
 * until it ends, and then compare the loaded scenes, the spawned vehicle and its looks with that
 * record. The last test drives the car on into a wall and reads the collision log to see what
 * counted as a hit. Order matters throughout: the record must be filled before the launch, and
 * nothing in the level can be looked up until the transition is over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/Palette.h"
#include "content/scenes/SceneTransitions.h"
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;

namespace content_test {
namespace {

// One launch to try. The model doubles as the prefix of the wheel mesh names, so it must match the
// template's root name exactly.
struct Launch {
    int vehicle;
    int level;
    const char* model;  // the template's root name
    bool customised;    // the record holds the player's own choices for the vehicle
};

// What the garage saved for a customised vehicle.
constexpr int kPaint = 20, kFinish = 1, kWheels = 3, kPlate = 5, kSensors = 2;

// Keeps the plain tests apart from the parameterised ones, which need a fixture that also carries
// a parameter.
class LevelLaunchTest : public ContentFixture {};

class LaunchWithVehicle : public LevelLaunchTest, public ::testing::WithParamInterface<Launch> {};

TEST_P(LaunchWithVehicle, FromAFreshRecordTheLevelLoadsAndTheCurrentVehicleWaitsAtTheSpawner) {
    const Launch launch = GetParam();
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    ASSERT_NE(record, nullptr);
    // The checks for an uncustomised vehicle expect default parts, which holds only if no earlier
    // save was picked up.
    ASSERT_TRUE(record->StartupCreatedDefaultSave()) << "a fresh record";

    if (launch.customised) {
        record->SetVehicleColor(launch.vehicle, 0, kPaint);
        record->SetVehicleColor(launch.vehicle, 1, kFinish);
        record->SetVehicleWheels(launch.vehicle, kWheels);
        record->SetVehiclePlates(launch.vehicle, kPlate);
        record->SetVehicleSensors(launch.vehicle, kSensors);
    }
    // Read back instead of assumed, so that the same colour check serves both the customised
    // vehicle and the one left with the record's default.
    const int paint = record->GetVehicleColor(launch.vehicle, 0);

    Ref<SceneTransition> transition = LaunchFromMenu(1, launch.level, 1, launch.vehicle);
    ASSERT_TRUE(transition->IsPlaying());
    // The transition can end in two ways, by stopping or by being destroyed, after which the
    // reference tests false; hence the null test comes before IsPlaying. The limit of 900 steps
    // turns a hang into a failure.
    ASSERT_TRUE(StepUntil([&] { return !transition || !transition->IsPlaying(); }, 900))
        << "the loading screen never closed";
    // Two more steps let work put off to the next frame finish before the scenes are examined.
    Step(2);

    const std::string levelScene = "Level_1_" + std::to_string(launch.level);
    EXPECT_TRUE(SceneManager::GetSceneByName("1").isLoaded());
    EXPECT_TRUE(SceneManager::GetSceneByName(levelScene).isLoaded());
    EXPECT_TRUE(SceneManager::GetSceneByName("IngameUI").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("LaunchingMenu").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("Loading").isLoaded()) << "the loading screen went";
    EXPECT_TRUE(velbrook::LoadingScreenState::isReady);
    ASSERT_NE(GameObject::Find("UIManager"), nullptr);

    // The level's objects were moved under the environment's levels folder.
    auto* levels = FindObjectOfType<velbrook::LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->_levelsFolder);
    Transform* folder = levels->_levelsFolder.get();
    // An empty scene shows that every root was moved, not just the ones looked up by name below.
    EXPECT_EQ(SceneManager::GetSceneByName(levelScene).rootCount(), 0);
    Transform* spawnerT = folder->Find("VehicleSpawner");
    ASSERT_NE(spawnerT, nullptr);
    ASSERT_NE(folder->Find("ParkingSpotManager/ParkingSpot"), nullptr);
    EXPECT_NE(folder->Find("ParkedCar_L"), nullptr);

    // One vehicle, the record's, at the spawner's pose (settled on its springs).
    auto vehicles = FindObjectsOfType<VehicleController>();
    ASSERT_EQ(vehicles.size(), 1u);
    VehicleController* car = vehicles.front();
    EXPECT_EQ(car->gameObject()->name(), std::string(launch.model) + "(Clone)");
    EXPECT_EQ(VehicleController::ActiveVehicle(), car);
    // Only x and z are compared closely with the spawner. The height is checked against the
    // ground, since the springs set it after the spawn.
    Vector3 at = car->transform()->position(), spawn = spawnerT->position();
    EXPECT_NEAR(at.x, spawn.x, 0.05f);
    EXPECT_NEAR(at.z, spawn.z, 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.15f) << "resting on its wheels on the ground";
    EXPECT_LT(Quaternion::Angle(car->transform()->rotation(), spawnerT->rotation()), 1.0f);
    EXPECT_EQ(car->groundedWheelCount(), 4);

    // Dressed as the record says: paint and finish on the body, wheels, plates, sensor set.
    auto* body = car->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    body->GetPropertyBlock(block);
    // The record stores an index into the palette, and the body carries the colour itself in its
    // property block.
    EXPECT_EQ(block.GetColor("_BaseColor"), velbrook::content::Palette::Colors()[static_cast<size_t>(paint)]);
    // Finish 1 gives a smoothness of 0, while the default finish gives 0.42.
    EXPECT_FLOAT_EQ(block.GetFloat("_Smoothness"), launch.customised ? 0.0f : 0.42f);
    const std::string model = launch.model;
    // Parts are told apart by mesh name: Surge with wheel set 3 must show Surge_Wheels_3, and the
    // uncustomised Compact must show Compact_Wheels_0.
    EXPECT_EQ(car->transform()->Find("Wheels/Wheel_RL")->gameObject()->GetComponent<MeshFilter>()
                  ->sharedMesh()->name(), model + "_Wheels_" + std::to_string(launch.customised ? kWheels : 0));
    EXPECT_EQ(car->transform()->Find("Plates/Plate_Rear")->gameObject()->GetComponent<MeshFilter>()
                  ->sharedMesh()->name(), "Plate_" + std::to_string(launch.customised ? kPlate : 0));
    if (launch.customised) {
        ASSERT_TRUE(car->steering.parkingSensorBase);
        EXPECT_EQ(car->steering.parkingSensorBase->gameObject()->name(), "Sensors_" + std::to_string(kSensors));
        EXPECT_TRUE(car->steering.parkingSensorBase->gameObject()->activeSelf());
    } else {
        EXPECT_FALSE(car->steering.parkingSensorBase) << "a fresh record fits no sensors";
    }
    // All three sensor sets are present in the vehicle and are switched on or off. With set 2
    // chosen only Sensors_2 may be active; a fresh record leaves all three off.
    for (int set = 1; set <= 3; ++set)
        EXPECT_EQ(car->transform()->Find("Sensors_" + std::to_string(set))->gameObject()->activeSelf(),
                  launch.customised && set == kSensors) << set;

    // The vehicle's outside view is the main camera; the environment's camera stood down.
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::main()->transform()->IsChildOf(car->transform()));

    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

TEST_F(LevelLaunchTest, TheRoadAndKerbsNeverCountAHitAndTheWallBehindTheBayDoes) {
    Ref<SceneTransition> transition = LaunchFromMenu(1, 1, 1, 0);
    // Waits until the transition is gone altogether, so that the car is driven only after the
    // loading screen has left.
    ASSERT_TRUE(StepUntil([&] { return !transition; }, 900));
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    // Straight ahead: between the parked cars, over the kerb, into the wall.
    car->powertrain.transmission.ShiftInto(1);
    PlayerDrivingInput::Current().throttle = 0.6f;
    // Stops at the first logged hit of any kind. Had the road or a kerb counted, the wait would
    // end there, and the count for the wall below would be 0.
    ASSERT_TRUE(StepUntil([] { return Log::Count(LogLevel::Info, "collided with") > 0; }, 1200))
        << "never reached the wall";
    EXPECT_EQ(Log::Count(LogLevel::Info, "Compact(Clone) collided with Wall_Back, tag = Untagged"), 1)
        << Joined(Lines(LogLevel::Info));
    // Together with the line above, this shows that the wall's hit is the only one logged.
    EXPECT_EQ(Log::Count(LogLevel::Info, "collided with"), 1);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// The second launch uses a vehicle, level and record that all differ from the first. Test names
// come from the vehicle number, Vehicle0 and Vehicle7, so two entries with the same vehicle would
// clash.
INSTANTIATE_TEST_SUITE_P(Vehicles, LaunchWithVehicle,
                         ::testing::Values(Launch{0, 1, "Compact", false}, Launch{7, 2, "Surge", true}),
                         [](const auto& info) { return "Vehicle" + std::to_string(info.param.vehicle); });

}  // namespace
}  // namespace content_test
