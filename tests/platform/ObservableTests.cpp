#include "Platform/Observable.h"

#include <gtest/gtest.h>
#include <memory>

using tolvin::Signal;
using tolvin::Subscription;

TEST(Signal, SubscriptionEndsWithItsToken) {
    Signal<int> signal;
    int total = 0;
    {
        auto sub = signal.subscribe([&](int v) { total += v; });
        signal.notify(2);
    }
    signal.notify(5);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(signal.subscriberCount(), 0u);
}

TEST(Signal, HandlerMayEndAnotherSubscriptionWhileEmitting) {
    Signal<> signal;
    int secondCalls = 0;
    Subscription second;
    auto first = signal.subscribe([&] { second.reset(); });
    second = signal.subscribe([&] { ++secondCalls; });
    signal.notify();
    EXPECT_EQ(secondCalls, 0);
}

TEST(Signal, TokenOutlivingTheSignalIsHarmless) {
    Subscription sub;
    {
        auto signal = std::make_unique<Signal<>>();
        sub = signal->subscribe([] {});
    }
    sub.reset();
    SUCCEED();
}
