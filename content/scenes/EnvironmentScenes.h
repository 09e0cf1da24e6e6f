#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace velbrook::content {

/// The environment scenes the levels are played in. Each holds the "LevelManager" (which
/// loads the level scene and the HUD), the folder the level's objects are moved into, the
/// ground (tagged "Road"), a boundary and the environment's main camera.
class EnvironmentScenes {
public:
    EnvironmentScenes() = delete;

    struct Def {
        std::string name;
        /// Side of the square ground, metres.
        float groundSize = 400.0f;
        std::string groundMaterial = "Asphalt";
        /// What the LevelManager loads when the player record chose nothing.
        int defaultMode = 1;
        int defaultLevel = 1;
        /// Where the main camera looks from until a vehicle is followed.
        engine::Vector3 cameraPosition{0, 30, -40};
        engine::Vector3 cameraEuler{35, 0, 0};
    };

    static const std::vector<Def>& Defs();
    static void Register();
    /// Builds one environment into the scene being built.
    static void Build(const Def& def);
};

}  // namespace velbrook::content
