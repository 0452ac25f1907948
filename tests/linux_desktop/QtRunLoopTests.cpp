#include "Platform/Linux/Desktop/QtRunLoop.h"
#include "QtTestApplication.h"

#include <gtest/gtest.h>
#include <string>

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

} // namespace
} // namespace tolvin
