/*
 * Looks for the "UIManager" object each frame until its component is found; vehicle entries before
 * that are logged but fail nothing.
 */
#include "game/Scripts/Small/FailTrigger.h"

#include "game/Scripts/UIManager.h"

namespace velbrook {

void FailTrigger::Update() {
    if (_uiManager) return;
    if (engine::GameObject* hud = engine::GameObject::Find("UIManager"))
        _uiManager = hud->GetComponent<UIManager>();
}

void FailTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("Fail trigger enter");
    if (other.CompareTag("VehicleColliders") && _uiManager)
        _uiManager->ShowLevelFailedScreen(true, false);
}

}  // namespace velbrook
