/*
 * Builds a flat yard for driving the test vehicle named in the player's record. Build lays out the
 * ground, the spawner, the transition and the controls in one go, while the vehicle arrives later
 * from the coroutine that the spawner's Start launches. That coroutine also tells the loading
 * screen when the scene is ready. The controls therefore hold no vehicle: the gear buttons look up
 * the active one at the moment of a press.
 */
#include "content/scenes/TestDriveScene.h"

#include <string>

#include "content/common/Objects.h"
#include "content/scenes/HudWidgets.h"
#include "content/scenes/SceneNames.h"
#include "content/scenes/SceneTransitions.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "platform/vehicle/PedalInput.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook::content {

using engine::GameObject;
using W = HudWidgets;

namespace {

constexpr float kScreenHalfWidth = 960.0f;
constexpr float kScreenHalfHeight = 540.0f;
const engine::Vector3 kWheelAt{-680.0f, -270.0f, 0.0f};

void Shift(int gear) {
    // A press does nothing while no vehicle is active, for example when the prefab is still
    // loading or was not found.
    if (engine::VehicleController* v = engine::VehicleController::ActiveVehicle()) v->powertrain.transmission.ShiftInto(gear);
}

}  // namespace

void TestDriveSpawner::Start() { StartCoroutine("Spawn", Spawn()); }

engine::Routine TestDriveSpawner::Spawn() {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    int vehicle = record ? record->TestVehicle() : 0;
    // A missing record, a negative number and anything from 15 up all end as vehicle 0, so the
    // path stays between "Prefabs/0" and "Prefabs/14".
    if (vehicle < 0 || vehicle >= TestDriveScene::VEHICLES) vehicle = 0;
    const std::string path = "Prefabs/" + std::to_string(vehicle);
    auto request = engine::Resources::LoadAsync(path);
    co_await request;
    if (request->asset())
        _spawned = engine::Instantiate(request->asset(), transform()->position(), transform()->rotation(), nullptr);
    else
        engine::Log::Error("Vehicle prefab not found: " + path);
    // Ready either way: the loading screen must never wait for ever.
    co_await engine::WaitFrames(2);
    LoadingScreenState::SetProgress(1.0f);
    LoadingScreenState::isReady = true;
}

void TestDriveScene::Register() {
    engine::SceneManager::Register(NAME, [] { Build(); });
}

void TestDriveScene::Build() {
    // The box is 1 thick and centred at -0.5, which puts its top face at y = 0; the spawner stands
    // half a unit above that.
    GameObject* ground = Objects::Create("Ground", nullptr, {0, -0.5f, 0});
    Objects::AddBox(ground, {400, 1, 400});
    Objects::Create("VehicleSpawner", nullptr, {0, 0.5f, 0})->AddComponent<TestDriveSpawner>();

    engine::SceneTransition* transition = SceneTransitions::Create("SceneTransition");
    transition->destinationScene = SceneNames::MAIN_MENU;

    GameObject* canvas = Objects::Create("Canvas");
    GameObject* wheel = W::Picture("SteeringWheel", canvas, "HUD_SteeringWheel", kWheelAt)->gameObject();
    auto* wheelInput = wheel->AddComponent<engine::SteeringWheelInput>();
    // Canvas positions count from the centre, so half the screen is added to get the wheel's place
    // from a corner: 960 - 680 = 280 across and 540 - 270 = 270 up.
    wheelInput->centerX = kScreenHalfWidth + kWheelAt.x;
    wheelInput->centerY = kScreenHalfHeight + kWheelAt.y;

    GameObject* pedals = W::Panel("Pedals", canvas, true, {730, -330, 0});
    for (auto [name, pedal, x] : {std::tuple{"BrakePedal", engine::PedalInput::Pedal::Brake, -110.0f},
                                  std::tuple{"ThrottlePedal", engine::PedalInput::Pedal::Throttle, 110.0f}}) {
        // The name doubles as the picture's suffix, so "BrakePedal" shows "HUD_BrakePedal";
        // renaming a pedal also changes its picture.
        GameObject* go = W::Picture(name, pedals, std::string("HUD_") + name, {x, 0, 0})->gameObject();
        auto* slider = go->AddComponent<SliderPedals>();
        auto* input = go->AddComponent<engine::PedalInput>();
        input->pedal = pedal;
        input->slider = slider;
    }

    W::MakeButton("ForwardButton", canvas, "", {450, -200, 0})->onClick.AddListener([] { Shift(1); });
    W::MakeButton("ReverseButton", canvas, "", {450, -380, 0})->onClick.AddListener([] { Shift(-1); });
    engine::Ref<engine::SceneTransition> back = transition;
    W::MakeButton("MainMenuButton", canvas, "MainMenu_Back", {-820, 460, 0})->onClick.AddListener([back] {
        // The Ref yields null once the transition is gone, and the IsPlaying check ignores further
        // taps during a running change.
        if (engine::SceneTransition* t = back.get(); t && !t->IsPlaying()) t->Play();
    });
}

}  // namespace velbrook::content
