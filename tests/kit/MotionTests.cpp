#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyframeAnimator.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tolvin;

namespace {

struct Extremes {
    double max = -1e9;
    double last = 0;
};

Extremes run(AnimatedValue& v, double seconds) {
    Extremes e;
    auto& clock = AnimationClock::shared();
    for (double t = 0; t < seconds; t += AnimationClock::frameInterval) {
        clock.advance(AnimationClock::frameInterval);
        e.max = std::max(e.max, v.value());
    }
    e.last = v.value();
    return e;
}

} // namespace

TEST(Motion, UnderdampedSpringOvershootsAndCriticalOneDoesNot) {
    const struct {
        double damping;
        bool overshoots;
    } rows[] = {{0.5, true}, {0.8, true}, {1.0, false}, {1.4, false}};
    for (const auto& row : rows) {
        AnimatedValue v(0);
        v.animateTo(1, Animation::springing({0.36, row.damping}));
        const Extremes e = run(v, 3);
        EXPECT_EQ(e.max > 1.001, row.overshoots) << row.damping;
        EXPECT_NEAR(e.last, 1, 1e-3) << row.damping;
        EXPECT_FALSE(v.isAnimating()) << "settled springs stop";
    }
}

TEST(Motion, HalfDampedKeyUpBouncesMoreThanKeyDown) {
    AnimatedValue up(0), down(0);
    up.animateTo(1, Animation::springing(Instrument::Motion::keyUp));
    down.animateTo(1, Animation::springing(Instrument::Motion::keyDown));
    const Extremes upRun = run(up, 1.5);
    const Extremes downRun = run(down, 1.5);
    EXPECT_GT(upRun.max, 1.1) << "0.5-damped: about 16 % overshoot";
    EXPECT_LT(downRun.max, 1.03) << "0.8-damped: settles with barely any";
}

TEST(Motion, RetargetingMidFlightKeepsTheVelocity) {
    auto& clock = AnimationClock::shared();
    AnimatedValue v(0);
    v.animateTo(100, Animation::springing({0.5, 0.8}));
    clock.advance(0.1);
    const double value = v.value();
    const double speed = v.velocity();
    ASSERT_GT(speed, 100);
    v.animateTo(-100, Animation::springing({0.5, 0.8}));
    EXPECT_DOUBLE_EQ(v.value(), value) << "no jump";
    EXPECT_NEAR(v.velocity(), speed, speed * 0.01);
    clock.advance(AnimationClock::frameInterval);
    EXPECT_GT(v.value(), value) << "still moving on its old way for a moment";
    AnimationClock::shared().settle();
    EXPECT_NEAR(v.value(), -100, 0.2);
}

TEST(Motion, EasedCurvesAndRepeatForever) {
    auto& clock = AnimationClock::shared();
    AnimatedValue v(0);
    v.animateTo(1, Animation::easeOut(0.2));
    clock.advance(0.1);
    EXPECT_GT(v.value(), 0.5) << "ease-out is ahead at half time";
    clock.advance(0.11);
    EXPECT_EQ(v.value(), 1);
    EXPECT_FALSE(v.isAnimating());

    AnimatedValue breath(0);
    breath.animateTo(1, Animation::easeInOut(1.2).repeatForever(true));
    clock.advance(1.2);
    EXPECT_NEAR(breath.value(), 1, 0.01);
    clock.advance(1.2);
    EXPECT_NEAR(breath.value(), 0, 0.01) << "auto-reverses";
    clock.advance(0.6);
    EXPECT_NEAR(breath.value(), 0.5, 0.01);
    EXPECT_TRUE(breath.isAnimating());
    breath.animateTo(0, Animation::easeOut(0.3));
    clock.advance(0.31);
    EXPECT_FALSE(breath.isAnimating()) << "a new animation ends the repetition";
}

TEST(Motion, KeyframesPassThroughTheirValues) {
    KeyframeTrack shake(0);
    shake.cubic(-8, 0.06).cubic(7, 0.08).cubic(-5, 0.08).cubic(3, 0.07).spring(
        0, 0.2, Spring::withDuration(0.5, 0));
    EXPECT_NEAR(shake.duration(), 0.49, 1e-9);
    EXPECT_NEAR(shake.valueAt(0.06), -8, 1e-6);
    EXPECT_NEAR(shake.valueAt(0.14), 7, 1e-6);
    EXPECT_NEAR(shake.valueAt(0.22), -5, 1e-6);
    EXPECT_NEAR(shake.valueAt(0.29), 3, 1e-6);
    EXPECT_EQ(shake.valueAt(1), 0);
    KeyframeTrack held(1);
    held.hold(1, 0.08).spring(1.18, 0.14, Spring::withDuration(0.5, 0.15));
    EXPECT_EQ(held.valueAt(0.05), 1);
    EXPECT_GT(held.valueAt(0.15), 1);

    KeyframeAnimator animator(0);
    animator.play(shake);
    AnimationClock::shared().advance(0.06);
    EXPECT_NEAR(animator.value(), -8, 0.5);
    AnimationClock::shared().advance(0.5);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(animator.value(), 0);
}

TEST(Motion, ClockRunsOnlyWhileSomethingMoves) {
    auto& clock = AnimationClock::shared();
    clock.settle();
    ASSERT_EQ(clock.activeCount(), 0);
    clock.setManual(false);
    EXPECT_FALSE(clock.isTicking());
    {
        AnimatedValue v(0);
        v.animateTo(1, Animation::easeOut(0.2));
        EXPECT_TRUE(clock.isTicking());
    }
    EXPECT_FALSE(clock.isTicking()) << "a destroyed animation leaves the clock";
    clock.setManual(true);
}
