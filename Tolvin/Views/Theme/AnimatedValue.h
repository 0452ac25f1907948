#pragma once

#include "Animation.h"
#include "Animator.h"

#include <functional>

namespace tolvin {

// A number that moves to its targets on the shared animation clock. A new
// target taken mid-flight starts from the current value and keeps the
// current velocity, so springs blend instead of jumping.
class AnimatedValue : public Animator {
public:
    explicit AnimatedValue(double initial = 0);
    ~AnimatedValue() override;
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    // Called on every frame while the value moves (usually QWidget::update).
    void onChange(std::function<void()> handler) { m_onChange = std::move(handler); }

    void animateTo(double target, const Animation& animation);
    void set(double value);

    double value() const;
    double velocity() const;
    double target() const { return m_to; }
    bool isAnimating() const { return m_animating; }

    bool tick(double now) override;

private:
    double valueAt(double t) const;
    double velocityAt(double t) const;
    bool finishedAt(double t) const;

    double m_from = 0;
    double m_to = 0;
    double m_v0 = 0;
    double m_start = 0;
    Animation m_animation;
    bool m_animating = false;
    std::function<void()> m_onChange;
};

} // namespace tolvin
