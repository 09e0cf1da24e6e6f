/*
 * Forwards time queries to the Engine singleton and keeps no state of its own. The float forms
 * narrow the value, so past 16384 seconds neighbouring results lie about 0.002 s apart;
 * timeAsDouble and realtimeSinceStartupAsDouble avoid that step and suit long runs better.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(Engine::Get().time()); }
double Time::timeAsDouble() { return Engine::Get().time(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().unscaledTime()); }
float Time::fixedTime() { return static_cast<float>(Engine::Get().fixedTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Get().realtime()); }
double Time::realtimeSinceStartupAsDouble() { return Engine::Get().realtime(); }
std::int64_t Time::frameCount() { return Engine::Get().frameCount(); }
float Time::timeScale() { return Engine::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
bool Time::inFixedTimeStep() { return Engine::Get().inFixedStep(); }

}  // namespace engine
