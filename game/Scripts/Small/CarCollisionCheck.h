#pragma once

#include "platform/core/Core.h"

namespace velbrook {

class UIManager;

/// On the vehicle template and on trailers: reports the driven vehicle's first hit with
/// anything that is not road or vehicle to the HUD, then ignores hits until re-armed.
class CarCollisionCheck : public engine::Behaviour {
public:
    /// Template data: a trailer's check counts whichever vehicle is active.
    bool _thisIsTrailer = false;
    engine::Ref<UIManager> _uiManager;
    /// A hit has been counted and the check is disarmed.
    bool _collided = false;
    engine::Ref<engine::GameObject> _lastCollisionObject;
    engine::Ref<engine::Prefab> _collisionFxPrefab;

    /// Re-arms the check; the object of the last counted hit stays ignored for 2 s more.
    void CanCollideAgain();
    void ClearLastCollisionObject();

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void FindUIManager();
};

}  // namespace velbrook
