/*
 * Polls the trailer on each update until it is attached, then finds the checkpoint manager by its
 * object's name and opens either the survival spot or the current checkpoint.
 */
#include "content/levels/TrailerReadyLink.h"

#include "content/levels/LevelBuilder.h"
#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "platform/vehicle/Trailer.h"

namespace velbrook::content {

void TrailerReadyLink::Update() {
    if (_linked || !trailer || !trailer->isAttached()) return;
    // Set before the lookups, so a missing manager or an index outside the list also ends the
    // polling; there is no second try.
    _linked = true;
    engine::GameObject* go = engine::GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
    auto* manager = go ? go->GetComponent<CheckpointManager>() : nullptr;
    if (!manager) return;
    if (manager->_survivalMode) {
        manager->SurvivalTrailerShowParkingSpot();
        return;
    }
    const int next = manager->_currentCheckpoint;
    if (next >= 0 && next < static_cast<int>(manager->_checkpoints.size()))
        if (Checkpoint* checkpoint = manager->_checkpoints[static_cast<size_t>(next)].get())
            checkpoint->Activate();
}

}  // namespace velbrook::content
