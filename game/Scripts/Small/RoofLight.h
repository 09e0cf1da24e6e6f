#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// The two lamps of a service vehicle's roof light, swapping every interval.
class RoofLight : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _light_1;
    engine::Ref<engine::GameObject> _light_2;
    /// Seconds between swaps; counts down while running.
    float _flickerTime = 0.5f;

    void Start() override;
    void LateUpdate() override;

    void Flick();

private:
    /// The interval, taken from _flickerTime at start.
    float _flicerTimeBase = 0.0f;
};

}  // namespace velbrook
