#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// On a camera: it renders without shadows, and every other camera keeps them.
class DisableCameraShadows : public engine::Behaviour {
public:
    void Awake() override;

private:
    /// The shadow distance to put back after this camera has rendered.
    float shadowDisatance = 0.0f;
    bool _lowered = false;
};

}  // namespace velbrook
