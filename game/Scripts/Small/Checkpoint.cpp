/*
 * Tells the CheckpointManager above it that the vehicle has arrived, then shows the reached marker
 * for REACHED_STATE_TIME. Only an activated checkpoint reacts.
 */
#include "game/Scripts/Small/Checkpoint.h"

#include "game/Scripts/Small/CheckpointManager.h"
#include "platform/physics/Collider.h"

namespace velbrook {

void Checkpoint::Activate() {
    if (_activeState) _activeState->SetActive(true);
    _enabled = true;
}

void Checkpoint::Deactivate() {
    if (_activeState) _activeState->SetActive(false);
    _enabled = false;
}

void Checkpoint::HideReachedState() {
    if (_reachedState) _reachedState->SetActive(false);
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    if (!_enabled || !other.CompareTag(VEHICLE_TAG)) return;
    // The manager deactivates every checkpoint, this one included, and shows the next.
    if (auto* manager = GetComponentInParent<CheckpointManager>()) manager->CheckpointReached();
    // Also disarms a checkpoint that has no manager among its parents, which would otherwise fire
    // again on the next vehicle collider to enter.
    _enabled = false;
    if (_reachedState) _reachedState->SetActive(true);
    Invoke("HideReachedState", REACHED_STATE_TIME, [this] { HideReachedState(); });
}

}  // namespace velbrook
