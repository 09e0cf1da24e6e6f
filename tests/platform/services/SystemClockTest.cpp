/*
 * Checks the clock's tick count against the C++ system clock, and that a function can be put in
 * its place and taken out again.
 */
#include "platform/services/SystemClock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace {

using engine::SystemClock;

TEST(SystemClockTest, TicksCountFromYearOneInHundredNanoseconds) {
    const auto unixSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const std::int64_t ticks = SystemClock::UtcNowTicks();
    const std::int64_t seconds =
        (ticks - SystemClock::kUnixEpochTicks) / SystemClock::kTicksPerSecond;
    // The two clocks are read one after the other and both are cut to whole seconds, so a small
    // difference is allowed.
    EXPECT_LE(std::abs(seconds - unixSeconds), 2);
    // 1970-01-01 lies 719162 days after 0001-01-01.
    EXPECT_EQ(SystemClock::kUnixEpochTicks, 719162LL * 86400 * SystemClock::kTicksPerSecond);
}

TEST(SystemClockTest, ASourceReplacesTheSystemClockUntilCleared) {
    SystemClock::SetUtcNowSource([] { return std::int64_t{42}; });
    EXPECT_EQ(SystemClock::UtcNowTicks(), 42);
    // The source is static, so it would keep answering 42 in later tests if it were not cleared.
    SystemClock::SetUtcNowSource({});
    EXPECT_GT(SystemClock::UtcNowTicks(), SystemClock::kUnixEpochTicks);
}

}  // namespace
