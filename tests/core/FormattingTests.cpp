#include "Tolvin/Extensions/TimeIntervalFormatting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tolvin;

TEST(FormattedCompact, Table) {
    const std::pair<double, const char*> cases[] = {
        {0, "0m"},        {59.9, "0m"}, {60, "1m"},     {1500, "25m"},
        {3599, "59m"},    {3600, "1h"}, {3659, "1h"},   {3660, "1h 1m"},
        {5400, "1h 30m"}, {7200, "2h"}, {86400, "24h"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(formattedCompact(input), expected) << input;
    }
}

TEST(FormattedCompact, NonFiniteAndHugeValuesAreDefined) {
    EXPECT_EQ(formattedCompact(std::nan("")), "0m");
    EXPECT_EQ(formattedCompact(-30), "0m");
    // Saturates at the largest 64-bit value: 2562047788015215 h 30 m (and 7 s dropped).
    EXPECT_EQ(formattedCompact(std::numeric_limits<double>::infinity()), "2562047788015215h 30m");
    EXPECT_EQ(formattedCompact(1e300), "2562047788015215h 30m");
    EXPECT_EQ(truncatedSeconds(-std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int64_t>::min());
}

TEST(FormattedClock, Table) {
    struct Case {
        std::int64_t input;
        const char* plain;
        const char* padded;
    };
    const Case cases[] = {
        {0, "0:00", "00:00"},         {5, "0:05", "00:05"},
        {65, "1:05", "01:05"},        {1500, "25:00", "25:00"},
        {3599, "59:59", "59:59"},     {3600, "1:00:00", "1:00:00"},
        {3725, "1:02:05", "1:02:05"}, {36000, "10:00:00", "10:00:00"},
        {-5, "0:00", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formattedClock(c.input, false), c.plain) << c.input;
        EXPECT_EQ(formattedClock(c.input, true), c.padded) << c.input;
    }
}
