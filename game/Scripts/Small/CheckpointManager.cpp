/*
 * Runs the level object's children as one of two sequences, chosen once in Start. In a checkpoint
 * level, CheckpointReached moves an index along the checkpoints and finally shows the parking
 * spot. In a survival level, ParkingSpotReached hides the used spot and draws another from a list
 * that shrinks and is refilled when empty. Start fills the lists that both depend on, so progress
 * may be reported only after it has run.
 */
#include "game/Scripts/Small/CheckpointManager.h"

#include <algorithm>

#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/ParkingSpot.h"

namespace velbrook {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void CheckpointManager::Start() {
    if (_survivalMode)
        StartSurvival();
    else
        StartCheckpoints();
}

void CheckpointManager::StartCheckpoints() {
    _checkpoints.clear();
    // Children without the component are left out, so the index counts checkpoints, not children.
    for (const auto& child : ChildObjects())
        if (auto* checkpoint = child->GetComponent<Checkpoint>())
            _checkpoints.emplace_back(checkpoint);

    // Must come before the activation, which it would otherwise undo. In trailer mode this leaves
    // every marker off.
    DeactivateAll();
    if (!_trailerMode && _currentCheckpoint >= 0 &&
        _currentCheckpoint < static_cast<int>(_checkpoints.size()))
        _checkpoints[static_cast<size_t>(_currentCheckpoint)]->Activate();

    if (!ParkingSpot) {
        if (auto* spot = engine::FindObjectOfType<velbrook::ParkingSpot>(true))
            ParkingSpot = spot->gameObject();
        else
            engine::Log::Error("CheckpointManager: no parking spot in the loaded scenes");
    }
    // A level without checkpoints has nothing to pass first, so its spot shows at once.
    SetShown(ParkingSpot, _checkpoints.empty());
}

void CheckpointManager::StartSurvival() {
    _parkingSpotsList = ChildObjects();
    for (const auto& spot : _parkingSpotsList) spot->SetActive(false);
    if (_parkingSpotsList.empty()) {
        engine::Log::Error("CheckpointManager: a survival level needs parking spots as children");
        return;
    }
    // Drawn in trailer levels too, so that SurvivalTrailerShowParkingSpot has a spot to show
    // later.
    DrawParkingSpot();
    if (!_trailerMode) SetShown(_curParkingSpot, true);
}

void CheckpointManager::CheckpointReached() {
    // With three checkpoints the index starts at 0; the third report makes it 3, past the end, and
    // the parking spot shows instead.
    ++_currentCheckpoint;
    DeactivateAll();
    if (_currentCheckpoint >= 0 && _currentCheckpoint < static_cast<int>(_checkpoints.size()))
        _checkpoints[static_cast<size_t>(_currentCheckpoint)]->Activate();
    else
        SetShown(ParkingSpot, true);
}

void CheckpointManager::ParkingSpotReached() {
    const engine::Ref<engine::GameObject> used = _curParkingSpot;
    SetShown(used, false);
    std::erase(_parkingSpotsList, used);
    if (_parkingSpotsList.empty()) {
        // A new cycle, without the spot just used so it cannot come twice in a row.
        _parkingSpotsList = ChildObjects();
        // With children A, B and C and C used last, the new cycle holds A and B; C can return only
        // at the next refill.
        std::erase(_parkingSpotsList, used);
        // A single spot has no other to go to: it is used again.
        if (_parkingSpotsList.empty() && used) _parkingSpotsList.push_back(used);
    }
    DrawParkingSpot();
    SetShown(_curParkingSpot, true);
}

void CheckpointManager::SurvivalTrailerShowParkingSpot() {
    SetShown(_curParkingSpot, true);
}

std::vector<engine::Ref<engine::GameObject>> CheckpointManager::ChildObjects() const {
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (engine::Transform* child : transform()->children())
        objects.emplace_back(child->gameObject());
    return objects;
}

void CheckpointManager::DeactivateAll() {
    for (const auto& checkpoint : _checkpoints)
        if (checkpoint) checkpoint->Deactivate();
}

void CheckpointManager::DrawParkingSpot() {
    // Spots destroyed since the list was filled are skipped.
    std::erase_if(_parkingSpotsList, [](const engine::Ref<engine::GameObject>& s) { return !s; });
    if (_parkingSpotsList.empty()) {
        _curParkingSpot = nullptr;
        return;
    }
    // The list is not empty here, so there is an entry to pick. The drawn spot stays listed until
    // ParkingSpotReached removes it.
    const int index = engine::Random::Range(0, static_cast<int>(_parkingSpotsList.size()));
    _curParkingSpot = _parkingSpotsList[static_cast<size_t>(index)];
}

}  // namespace velbrook
