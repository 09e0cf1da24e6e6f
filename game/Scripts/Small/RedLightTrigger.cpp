#include "game/Scripts/Small/RedLightTrigger.h"

#include "game/Scripts/UIManager.h"
#include "platform/physics/Collider.h"

namespace velbrook {

// Disabling leaves it armed; each enable starts a new red phase anyway.
void RedLightTrigger::OnEnable() { _active = true; }

void RedLightTrigger::Update() {
    if (_uiManager) return;
    if (engine::GameObject* hud = engine::GameObject::Find("UIManager"))
        _uiManager = hud->GetComponent<UIManager>();
}

void RedLightTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!_active || !other.CompareTag("RedLightCollider") || !_uiManager) return;
    _uiManager->OnPassedOnRedLight();
    _active = false;
}

}  // namespace velbrook
