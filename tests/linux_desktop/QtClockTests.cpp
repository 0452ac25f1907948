#include "Platform/Linux/Desktop/QtClock.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace tolvin {
namespace {

TEST(QtClockTest, WallTimeCountsFrom2001WithSubSecondPrecision) {
    QtClock clock;
    const double unixSeconds = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    EXPECT_NEAR(clock.now(), unixSeconds - 978307200.0, 1.0);
    // Successive reads differ below a second.
    double a = clock.now();
    double b = a;
    while (b == a) {
        b = clock.now();
    }
    EXPECT_LT(b - a, 0.01);
}

TEST(QtClockTest, MediaTimeNeverGoesBack) {
    QtClock clock;
    double previous = clock.media();
    for (int i = 0; i < 1000; ++i) {
        const double next = clock.media();
        ASSERT_GE(next, previous);
        previous = next;
    }
}

} // namespace
} // namespace tolvin
