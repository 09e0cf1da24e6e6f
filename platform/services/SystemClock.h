#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// UTC wall-clock time in 100-nanosecond ticks since 0001-01-01 00:00 (the tick count .NET's
/// DateTime.UtcNow.Ticks gives). Tests and tools replace the source to get fixed stamps.
class SystemClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    /// Ticks at 1970-01-01 00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static std::int64_t UtcNowTicks();
    /// Replaces the time source for the whole process; an empty function restores the system
    /// clock.
    static void SetUtcNowSource(std::function<std::int64_t()> source);
};

}  // namespace engine
