#pragma once

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"

namespace velbrook {

class UIManager;

/// A fail zone: every vehicle collider (tagged "VehicleColliders") entering it fails the
/// attempt. There is no once-only guard; the HUD ignores reports after the attempt has ended.
class FailTrigger : public engine::Behaviour {
public:
    /// The zone's box, for drawing it in a scene view.
    engine::Ref<engine::BoxCollider> _bc;
    engine::Ref<UIManager> _uiManager;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velbrook
