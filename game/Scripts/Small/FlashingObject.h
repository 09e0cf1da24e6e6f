#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// Switches an object on and off at a steady pace.
class FlashingObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _go;
    /// Seconds between toggles.
    float _flashSpeed = 0.5f;

    void Start() override;
    void Update() override;

    void Flash();

private:
    float _currentFlashtime = 0.0f;
};

}  // namespace velbrook
