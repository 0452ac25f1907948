#pragma once

#include <functional>

namespace tolvin {

// The pull-to-clear rule of a list: arms once the overscroll at the top
// reaches the threshold, plays the selection haptic when a pull under the
// user's own input crosses it upwards, and offers the release when that
// input ends armed. What moved the list (wheel, touchpad, a press-and-drag)
// only shows in the phase it reports.
class PullToClear {
public:
    enum class Phase { idle, tracking, interacting, decelerating, animating };

    static constexpr double threshold = 18;
    static constexpr double indicatorHeight = 34;

    bool isEnabled = false;
    // Called on an upward crossing under the user's input.
    std::function<void()> onArmed = [] {};
    // Called once when the input ends armed.
    std::function<void()> onRelease = [] {};

    // The scroll geometry changed: the overscroll at the top, in points.
    void setPullDistance(double distance);
    // The scroll phase changed.
    void setPhase(Phase phase);

    double pullDistance() const { return m_pullDistance; }
    Phase phase() const { return m_phase; }
    bool isArmed() const { return m_pullDistance >= threshold; }
    // 0 to 1 of the way to the threshold.
    double progress() const;
    // The indicator fades in between 2 and 12 points of pull.
    double indicatorOpacity() const;
    // Space above the indicator that keeps it centred in the opened gap.
    double indicatorTop(double topInset) const;

private:
    double m_pullDistance = 0;
    Phase m_phase = Phase::idle;
};

} // namespace tolvin
