/*
 * Measures seconds since construction on the steady clock, which does not jump when the system
 * time is changed.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace engine {

namespace {
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

WallClock::WallClock() : startNs_(NowNs()) {}

// Subtracts as integers first, so a large epoch value costs the double no precision.
double WallClock::Now() { return static_cast<double>(NowNs() - startNs_) * 1e-9; }

}  // namespace engine
