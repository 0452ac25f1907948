#include "Platform/LifetimeGuard.h"
#include "Platform/Testing/SettableClock.h"
#include "Platform/Testing/VirtualRunLoop.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// An owner that posts a task and hands a callback to another object, as the
// services and the shell do.
class Ticker {
public:
    Ticker(RunLoop& loop, std::function<void()>& action, int& ticks) : m_ticks(ticks) {
        loop.post(m_lifetime.guarded([this] { ++m_ticks; }));
        action = m_lifetime.guarded([this] { ++m_ticks; });
    }

private:
    int& m_ticks;
    LifetimeGuard m_lifetime;
};

TEST(LifetimeGuardTest, CallablesCallThroughWhileTheGuardLastsWithTheirArguments) {
    LifetimeGuard guard;
    std::string seen;
    std::function<void(const std::string&, int)> work =
        guard.guarded([&](const std::string& text, int n) { seen = text + std::to_string(n); });
    work("tick", 3);
    EXPECT_EQ(seen, "tick3");
    EXPECT_FALSE(guard.hasEnded());
}

TEST(LifetimeGuardTest, EndedOrDestroyedTheCallablesDoNothing) {
    int calls = 0;
    std::function<void()> ended;
    std::function<void()> destroyed;
    {
        LifetimeGuard guard;
        ended = guard.guarded([&] { ++calls; });
        guard.end();
        EXPECT_TRUE(guard.hasEnded());
        ended();
        auto other = std::make_unique<LifetimeGuard>();
        destroyed = other->guarded([&] { ++calls; });
    }
    destroyed();
    ended();
    EXPECT_EQ(calls, 0);
}

TEST(LifetimeGuardTest, DeferredWorkOfAGoneOwnerNeverRuns) {
    SettableClock clock(0);
    VirtualRunLoop loop(clock);
    std::function<void()> action;
    int ticks = 0;
    {
        Ticker kept(loop, action, ticks);
        loop.runPending();
        action();
    }
    EXPECT_EQ(ticks, 2);
    ticks = 0;
    { Ticker gone(loop, action, ticks); }
    loop.runPending();
    action();
    EXPECT_EQ(ticks, 0);
}

} // namespace
