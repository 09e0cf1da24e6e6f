#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The engine's one seedable random generator.
class Random {
public:
    static void InitState(std::uint32_t seed);
    /// The seed of the last InitState, or the one drawn from the entropy source at launch.
    static std::uint32_t seed();

    /// Where a new engine's seed comes from: the system's entropy unless replaced (tests swap it
    /// to see it used; an empty function restores the system's).
    using EntropySource = std::function<std::uint32_t()>;
    static void SetEntropySource(EntropySource source);
    /// A seed drawn from the entropy source.
    static std::uint32_t EntropySeed();
    /// min <= r < maxExclusive; min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// min <= r <= max.
    static float Range(float min, float max);
    /// 0 <= r <= 1.
    static float value();
};

}  // namespace engine
