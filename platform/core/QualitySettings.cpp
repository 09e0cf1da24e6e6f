/*
 * Reads and changes the quality values held by the engine object, clamping the level whenever it
 * or the list of names is set here.
 */
#include "platform/core/QualitySettings.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

int QualitySettings::GetQualityLevel() { return Engine::Get().qualityLevel; }
void QualitySettings::SetQualityLevel(int level) {
    Engine& e = Engine::Get();
    // With three names a level of 5 becomes 2; with no names last is 0 rather than -1, which keeps
    // the clamp range valid.
    int last = std::max(0, static_cast<int>(e.qualityNames.size()) - 1);
    e.qualityLevel = std::clamp(level, 0, last);
}
const std::vector<std::string>& QualitySettings::names() { return Engine::Get().qualityNames; }
void QualitySettings::SetNames(std::vector<std::string> names) {
    Engine& e = Engine::Get();
    e.qualityNames = std::move(names);
    // Clamps the current level again, since the new list may be shorter.
    SetQualityLevel(e.qualityLevel);
}
float QualitySettings::shadowDistance() { return Engine::Get().shadowDistance; }
void QualitySettings::SetShadowDistance(float distance) { Engine::Get().shadowDistance = distance; }

}  // namespace engine
