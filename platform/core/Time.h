#pragma once

#include <cstdint>

namespace engine {

/// Frame time. Scaled values follow timeScale; inside FixedUpdate deltaTime is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start-up (the fixed time inside fixed steps).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedDeltaTime() { return 0.02f; }
    static float fixedTime();
    /// Seconds of real time since start-up, from the engine's clock.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static std::int64_t frameCount();
    static float timeScale();
    /// 0 pauses scaled time, fixed steps, scaled invocations, routine waits and tweens.
    static void SetTimeScale(float scale);
    /// Game time never advances by more than this in one frame.
    static float maximumDeltaTime() { return 1.0f / 3.0f; }
    static bool inFixedTimeStep();
};

}  // namespace engine
