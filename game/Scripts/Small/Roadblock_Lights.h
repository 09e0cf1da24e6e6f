#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// Two blinking lights on a roadblock: together, or taking turns.
class Roadblock_Lights : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _light_0;
    engine::Ref<engine::GameObject> _light_1;
    /// Seconds between changes.
    float _changeTime = 0.5f;
    bool _twoAtATime = false;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ChangeLight();

private:
    int _currentLight = 0;
};

}  // namespace velbrook
