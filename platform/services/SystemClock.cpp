/*
 * Answers UTC ticks from a replacement function when one is set, else from the system clock.
 */
#include "platform/services/SystemClock.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {
// Built at first use, so a source can be set even during static initialization.
std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}
}  // namespace

std::int64_t SystemClock::UtcNowTicks() {
    if (const auto& source = Source()) return source();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto sinceUnixEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    // One second after the Unix epoch adds 10,000,000 ticks to the constant.
    return kUnixEpochTicks + sinceUnixEpoch.count();
}

void SystemClock::SetUtcNowSource(std::function<std::int64_t()> source) {
    Source() = std::move(source);
}

}  // namespace engine
