#include "game/Scripts/Small/EnableOnTrigger.h"

#include <algorithm>

#include "platform/tween/Tweens.h"

namespace velbrook {

bool EnableOnTrigger::IsVehicle(const engine::Collider& c) {
    return c.CompareTag("VehicleColliders") || c.CompareTag("Trailer");
}

void EnableOnTrigger::DisableThisTrigger() { _enabled = false; }

void EnableOnTrigger::FlipTween() {}

void EnableOnTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!_enabled || !IsVehicle(other)) return;
    if (std::find(colliders.begin(), colliders.end(), &other) != colliders.end()) return;
    colliders.emplace_back(&other);
}

void EnableOnTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsVehicle(other)) return;
    std::erase_if(colliders, [&](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
}

// Switched off, the gate hears no exits; forget who was inside rather than stay open for good.
// The physics layer reports whoever is still inside afresh once the trigger is back on.
void EnableOnTrigger::OnDisable() { colliders.clear(); }

void EnableOnTrigger::OnDestroy() {
    if (_receiver) _receiver->StopListening();
}

void EnableOnTrigger::Update() {
    // A vehicle destroyed inside never leaves.
    std::erase_if(colliders, [](const engine::Ref<engine::Collider>& c) { return !c; });
    if (!colliders.empty() && !_open)
        Open();
    else if (colliders.empty() && _open)
        Close();
}

void EnableOnTrigger::Open() {
    _open = true;
    if (_EnableWithoutInteraction) {
        engine::Tweens::PlayForward(TWEEN_PREFIX + _ObjectID);
        return;
    }
    if (_receiver) _receiver->StartListening();
    if (_targetIndicator) _targetIndicator->SetEnabled(true);
}

void EnableOnTrigger::Close() {
    _open = false;
    if (_EnableWithoutInteraction) {
        engine::Tweens::PlayBackward(TWEEN_PREFIX + _ObjectID);
        return;
    }
    if (_receiver) _receiver->StopListening();
    if (_targetIndicator) _targetIndicator->SetEnabled(false);
}

}  // namespace velbrook
