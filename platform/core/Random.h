#pragma once

#include <cstdint>

namespace engine {

/// The engine's one seedable random generator.
class Random {
public:
    static void InitState(std::uint32_t seed);
    /// min <= r < maxExclusive; min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// min <= r <= max.
    static float Range(float min, float max);
    /// 0 <= r <= 1.
    static float value();
};

}  // namespace engine
