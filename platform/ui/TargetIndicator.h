#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

/// One on-screen indicator pointing at its object (a gate to drive to). Switched on and off with
/// its enabled flag; it shows only while the global indicators are visible too.
class TargetIndicator : public Behaviour {
public:
    bool isShown() const;
};

}  // namespace engine
