#include "Tolvin/Views/History/PullToClear.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tolvin;
using Phase = PullToClear::Phase;

namespace {

// One step of a pull: a new overscroll or a new phase.
struct Step {
    enum Kind { pull, phase } kind;
    double distance = 0;
    Phase to = Phase::idle;
};
Step pull(double d) {
    return {Step::pull, d};
}
Step phase(Phase p) {
    return {Step::phase, 0, p};
}

TEST(PullToClearTest, CrossingAndRelease) {
    const struct {
        const char* name;
        bool enabled;
        std::vector<Step> steps;
        int armed;
        int released;
    } cases[] = {
        {"exactly the threshold, then let go",
         true,
         {phase(Phase::interacting), pull(10), pull(18), phase(Phase::animating), pull(0),
          phase(Phase::idle)},
         1,
         1},
        {"a hair under the threshold",
         true,
         {phase(Phase::interacting), pull(17.99), phase(Phase::animating)},
         0,
         0},
        {"armed, then back under before letting go",
         true,
         {phase(Phase::interacting), pull(30), pull(12), phase(Phase::animating)},
         1,
         0},
        {"crossing back and forth plays on each way up only",
         true,
         {phase(Phase::interacting), pull(20), pull(5), pull(25), pull(40),
          phase(Phase::decelerating)},
         2,
         1},
        {"a fling past the top after the fingers left",
         true,
         {phase(Phase::interacting), pull(4), phase(Phase::decelerating), pull(30),
          phase(Phase::animating), pull(0), phase(Phase::idle)},
         0,
         0},
        {"disabled: the haptic still follows the pull, no release",
         false,
         {phase(Phase::interacting), pull(25), phase(Phase::idle)},
         1,
         0},
        {"a jump straight past the threshold",
         true,
         {phase(Phase::interacting), pull(0), pull(60), phase(Phase::idle)},
         1,
         1},
        {"already past when the fingers came down",
         true,
         {pull(30), phase(Phase::interacting), pull(35), phase(Phase::idle)},
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PullToClear rule;
        rule.isEnabled = c.enabled;
        int armed = 0, released = 0;
        rule.onArmed = [&] { ++armed; };
        rule.onRelease = [&] { ++released; };
        for (const Step& s : c.steps) {
            if (s.kind == Step::pull) {
                rule.setPullDistance(s.distance);
            } else {
                rule.setPhase(s.to);
            }
        }
        EXPECT_EQ(armed, c.armed);
        EXPECT_EQ(released, c.released);
    }
}

TEST(PullToClearTest, TheIndicatorsNumbers) {
    const struct {
        double pull;
        bool armed;
        double progress;
        double opacity;
        double top; // with the popover's top inset of 22
    } cases[] = {
        {0, false, 0, 0, 0},          {2, false, 2.0 / 18, 0, 0}, {7, false, 7.0 / 18, 0.5, 0},
        {12, false, 12.0 / 18, 1, 0}, {18, true, 1, 1, 3},        {40, true, 1, 1, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull);
        PullToClear rule;
        rule.setPullDistance(c.pull);
        EXPECT_EQ(rule.isArmed(), c.armed);
        EXPECT_DOUBLE_EQ(rule.progress(), c.progress);
        EXPECT_DOUBLE_EQ(rule.indicatorOpacity(), c.opacity);
        EXPECT_DOUBLE_EQ(rule.indicatorTop(22), c.top);
    }
}

} // namespace
