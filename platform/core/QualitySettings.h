#pragma once

#include <string>
#include <vector>

namespace engine {

/// Graphics quality levels (project settings) and the shadow distance.
class QualitySettings {
public:
    static int GetQualityLevel();
    /// Out-of-range levels are clamped to the defined levels.
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& names();
    static void SetNames(std::vector<std::string> names);
    static float shadowDistance();
    static void SetShadowDistance(float distance);
};

}  // namespace engine
