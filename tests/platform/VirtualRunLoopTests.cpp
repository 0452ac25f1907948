#include "Platform/Testing/SettableClock.h"
#include "Platform/Testing/VirtualRunLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tolvin::testing;

TEST(VirtualRunLoop, FiresDueWorkInTimeOrder) {
    SettableClock clock(0);
    VirtualRunLoop loop(clock);
    std::vector<std::string> fired;
    auto repeating = loop.scheduleRepeating(
        1.0, [&] { fired.push_back("tick@" + std::to_string(int(clock.now()))); });
    auto once = loop.after(1.5, [&] { fired.push_back("once"); });
    loop.advance(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick@1", "once", "tick@2"}));
    EXPECT_DOUBLE_EQ(clock.now(), 2.0);
}

TEST(VirtualRunLoop, InvalidatedOrDroppedTimersNeverFire) {
    SettableClock clock(0);
    VirtualRunLoop loop(clock);
    int count = 0;
    auto timer = loop.scheduleRepeating(1.0, [&] { ++count; });
    loop.advance(1.0);
    timer->invalidate();
    loop.advance(5.0);
    EXPECT_EQ(count, 1);
    {
        auto dropped = loop.after(1.0, [&] { ++count; });
    }
    loop.advance(2.0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(loop.activeTimerCount(), 0u);
}

TEST(VirtualRunLoop, PostRunsAfterTheCurrentEvent) {
    SettableClock clock(0);
    VirtualRunLoop loop(clock);
    std::vector<int> order;
    auto t = loop.after(1.0, [&] {
        loop.post([&] { order.push_back(2); });
        order.push_back(1);
    });
    loop.advance(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(VirtualRunLoop, TimerScheduledInsideABlockStartsFromThatMoment) {
    SettableClock clock(0);
    VirtualRunLoop loop(clock);
    std::vector<double> fired;
    tolvin::TimerHandle inner;
    auto outer = loop.after(
        1.0, [&] { inner = loop.scheduleRepeating(2.0, [&] { fired.push_back(clock.now()); }); });
    loop.advance(6.0);
    EXPECT_EQ(fired, (std::vector<double>{3.0, 5.0}));
}

TEST(VirtualRunLoop, SettingTheWallClockMovesNoTimer) {
    SettableClock clock(10000);
    VirtualRunLoop loop(clock);
    std::vector<double> fired;
    auto tick = loop.scheduleRepeating(1.0, [&] { fired.push_back(clock.now()); });
    clock.set(6400); // an hour back
    loop.advance(2.0);
    EXPECT_EQ(fired, (std::vector<double>{6401, 6402}));
}
