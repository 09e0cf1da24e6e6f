#pragma once

#include "platform/core/Core.h"

namespace velbrook {

class UIManager;

/// On movable level props: a prop pushed more than 0.25 from where it started (relative to its
/// parent) is reported to the HUD once and hidden 0.2 s later.
class ObjectCollisionCheck : public engine::Behaviour {
public:
    static constexpr float MOVED_DISTANCE = 0.25f;
    static constexpr float HIDE_DELAY = 0.2f;

    engine::Vector3 _initialPosition;
    /// Not counted yet.
    bool _active = true;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<engine::Prefab> _collisionFxPrefab;

    /// Hides the prop's object.
    void DeactivateThisObject();

    void Start() override;
    void Update() override;
};

}  // namespace velbrook
