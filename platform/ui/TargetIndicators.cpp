/*
 * Holds the global indicator switch in an engine service, created visible.
 */
#include "platform/ui/TargetIndicators.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
// Because the flag lives in the engine's service, a toggle in one engine does not carry over to
// another.
struct IndicatorVisibility final : EngineService {
    bool visible = true;
};
}  // namespace

bool TargetIndicators::visible() { return Engine::Get().GetService<IndicatorVisibility>().visible; }

void TargetIndicators::Toggle() {
    auto& state = Engine::Get().GetService<IndicatorVisibility>();
    state.visible = !state.visible;
}

}  // namespace engine
