#pragma once

namespace engine {

/// The on-screen target indicators' one global visibility switch. Starts visible with every
/// engine.
class TargetIndicators {
public:
    static bool visible();
    /// Hides the indicators when they show, shows them when hidden.
    static void Toggle();
};

}  // namespace engine
