#include "game/Scripts/Small/ObjectCollisionCheck.h"

#include "game/Scripts/Small/HitEffect.h"
#include "game/Scripts/UIManager.h"

namespace velbrook {

void ObjectCollisionCheck::Start() {
    _initialPosition = transform()->localPosition();
    StartCoroutine("LoadCollisionFx", HitEffect::Load(_collisionFxPrefab));
}

void ObjectCollisionCheck::Update() {
    if (!_uiManager)
        if (engine::GameObject* hud = engine::GameObject::Find("UIManager"))
            _uiManager = hud->GetComponent<UIManager>();

    if (!_active) return;
    // Only the place relative to the parent counts: tipping over in place, or a moving
    // parent, is not a knock.
    const engine::Vector3 now = transform()->localPosition();
    if (engine::Vector3::Distance(now, _initialPosition) <= MOVED_DISTANCE) return;

    _active = false;
    if (_uiManager) _uiManager->OnCollisionWithObject();
    Invoke("DeactivateThisObject", HIDE_DELAY, [this] { DeactivateThisObject(); });
    HitEffect::Show(_collisionFxPrefab, transform()->position());
}

void ObjectCollisionCheck::DeactivateThisObject() { gameObject()->SetActive(false); }

}  // namespace velbrook
