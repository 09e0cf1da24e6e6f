/*
 * Loads the prefab numbered after the player's current vehicle, places it at the spawner's pose
 * and then releases the loading screen.
 */
#include "game/Scripts/VehicleSpawner.h"

#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"

namespace velbrook {

void VehicleSpawner::Start() {
    if (!_spawnVehicle) return;
    LevelManager* levels = engine::FindObjectOfType<LevelManager>();
    if (levels && levels->_screenshotMode) return;
    StartCoroutine("SpawnVehicle", SpawnVehicle());
}

engine::Routine VehicleSpawner::SpawnVehicle() {
    if (_vehicleSpawned) co_return;
    // Set before the first wait, so a second call during the load ends at once. A failed load
    // clears it again, and the loading screen is then not released.
    _vehicleSpawned = true;
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    int vehicle = record ? record->CurrentVehicle() : 0;
    std::string path = "Prefabs/" + std::to_string(vehicle);
    auto request = engine::Resources::LoadAsync(path);
    co_await request;
    if (!request->asset()) {
        engine::Log::Error("Vehicle prefab not found: " + path);
        _vehicleSpawned = false;
        co_return;
    }
    engine::Instantiate(request->asset(), transform()->position(), transform()->rotation(), nullptr);
    // Gives the new vehicle two frames in the scene before the level is reported ready.
    co_await engine::WaitFrames(2);
    LoadingScreenState::SetProgress(1.0f);
    LoadingScreenState::isReady = true;
}

}  // namespace velbrook
