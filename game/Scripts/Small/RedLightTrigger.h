#pragma once

#include "platform/core/Core.h"

namespace velbrook {

class UIManager;

/// A traffic light's red-light zone: switched on for each red phase, it reports the first
/// vehicle (a collider tagged "RedLightCollider") that passes in that phase.
class RedLightTrigger : public engine::Behaviour {
public:
    engine::Ref<UIManager> _uiManager;
    /// Armed for the current red phase.
    bool _active = false;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velbrook
