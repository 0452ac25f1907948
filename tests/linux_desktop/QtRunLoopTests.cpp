#include "Platform/Linux/Desktop/QtRunLoop.h"
#include "QtTestApplication.h"

#include <QAbstractEventDispatcher>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tolvin {
namespace {

using testing::pumpFor;
using testing::pumpUntil;
using testing::qtApplication;

class QtRunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { qtApplication(); }
    QtRunLoop loop;
    std::string order;
};

TEST_F(QtRunLoopTest, DelayedBlocksRunInDeadlineOrderAndNeverInsideTheCall) {
    auto a = loop.after(0.06, [&] { order += "a"; });
    auto b = loop.after(0.0, [&] { order += "b"; });
    auto c = loop.after(0.03, [&] { order += "c"; });
    EXPECT_EQ(order, "");
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, "bca");
    EXPECT_FALSE(a->isValid()); // a one-shot is spent once it ran
}

TEST_F(QtRunLoopTest, CancelledOrDroppedDelayedBlocksNeverRun) {
    auto kept = loop.after(0.01, [&] { order += "k"; });
    auto cancelled = loop.after(0.01, [&] { order += "x"; });
    loop.after(0.01, [&] { order += "d"; }); // handle dropped at once
    EXPECT_TRUE(cancelled->isValid());
    cancelled->invalidate();
    EXPECT_FALSE(cancelled->isValid());
    pumpFor(0.1);
    EXPECT_EQ(order, "k");
}

TEST_F(QtRunLoopTest, PostRunsAfterTheCurrentEvent) {
    loop.post([&] {
        order += "1";
        loop.post([&] { order += "3"; });
        order += "2";
    });
    EXPECT_EQ(order, "");
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, "123");
}

TEST_F(QtRunLoopTest, RepeatingTimerFiresUntilItInvalidatesItself) {
    int fired = 0;
    TimerHandle timer;
    timer = loop.scheduleRepeating(0.005, [&] {
        if (++fired == 3) {
            timer->invalidate();
        }
    });
    EXPECT_EQ(fired, 0);
    ASSERT_TRUE(pumpUntil([&] { return fired == 3; }));
    pumpFor(0.05);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(QtRunLoopTest, ABlockMayDropItsOwnLastHandle) {
    int fired = 0;
    TimerHandle timer = loop.scheduleRepeating(0.005, [&] {
        ++fired;
        timer.reset();
    });
    pumpFor(0.08);
    EXPECT_EQ(fired, 1);
}

TEST_F(QtRunLoopTest, HandlesOutliveTheLoop) {
    TimerHandle timer;
    {
        QtRunLoop shortLived;
        timer = shortLived.scheduleRepeating(0.005, [&] { order += "x"; });
    }
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();
    pumpFor(0.03);
    EXPECT_EQ(order, "");
}

// Spins, so that the next timer starts this much later without the event loop running.
void busyWait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
    }
}

TEST_F(QtRunLoopTest, SlowRepeatingTimersThatDivideOneAnotherShareTheirWakeUps) {
    // A one-second tick and two-second checks, at half the time; either may start first.
    for (const bool fineFirst : {true, false}) {
        long wakeUps = 0;
        const auto counting =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                             [&] { ++wakeUps; });
        std::vector<long> fine;
        std::vector<long> coarse;
        TimerHandle first = loop.scheduleRepeating(
            fineFirst ? 0.5 : 1.0, [&] { (fineFirst ? fine : coarse).push_back(wakeUps); });
        busyWait(0.01);
        TimerHandle second = loop.scheduleRepeating(
            fineFirst ? 1.0 : 0.5, [&] { (fineFirst ? coarse : fine).push_back(wakeUps); });
        ASSERT_TRUE(pumpUntil([&] { return coarse.size() >= 2; }));
        QObject::disconnect(counting);
        for (long at : coarse) {
            EXPECT_NE(std::find(fine.begin(), fine.end(), at), fine.end())
                << (fineFirst ? "fine first" : "coarse first");
        }
    }
}

} // namespace
} // namespace tolvin
