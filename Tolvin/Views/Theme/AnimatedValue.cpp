#include "AnimatedValue.h"

#include "AnimationClock.h"

#include <cmath>

namespace tolvin {

AnimatedValue::AnimatedValue(double initial) : m_from(initial), m_to(initial) {}

AnimatedValue::~AnimatedValue() {
    if (m_animating) {
        AnimationClock::shared().remove(this);
    }
}

void AnimatedValue::set(double value) {
    if (m_animating) {
        AnimationClock::shared().remove(this);
        m_animating = false;
    }
    m_from = m_to = value;
    m_v0 = 0;
    if (m_onChange) {
        m_onChange();
    }
}

void AnimatedValue::animateTo(double target, const Animation& animation) {
    auto& clock = AnimationClock::shared();
    const double t = clock.now();
    const double current = value();
    const double speed = velocity();
    if (!m_animating && current == target && !animation.repeatsForever) {
        m_to = target;
        return;
    }
    m_from = current;
    m_v0 = speed;
    m_to = target;
    m_start = t;
    m_animation = animation;
    m_animating = true;
    clock.add(this);
    if (m_onChange) {
        m_onChange();
    }
}

double AnimatedValue::value() const {
    return m_animating ? valueAt(AnimationClock::shared().now()) : m_to;
}

double AnimatedValue::velocity() const {
    return m_animating ? velocityAt(AnimationClock::shared().now()) : 0;
}

double AnimatedValue::valueAt(double now) const {
    const double t = now - m_start - m_animation.delay;
    if (t <= 0) {
        return m_from;
    }
    if (m_animation.kind == Animation::Kind::spring) {
        const SpringMotion motion{m_animation.spring, m_from - m_to, m_v0};
        return m_to + motion.displacement(t);
    }
    const double d = std::max(m_animation.duration, 1e-9);
    double p = t / d;
    if (m_animation.repeatsForever) {
        const double cycle = std::floor(p);
        p -= cycle;
        if (m_animation.autoreverses && int(cycle) % 2 == 1) {
            p = 1 - p;
        }
    } else if (p >= 1) {
        return m_to;
    }
    return m_from + (m_to - m_from) * Easing::apply(m_animation.curve, p);
}

double AnimatedValue::velocityAt(double now) const {
    const double t = now - m_start - m_animation.delay;
    if (t < 0) {
        return 0;
    }
    if (m_animation.kind == Animation::Kind::spring) {
        return SpringMotion{m_animation.spring, m_from - m_to, m_v0}.velocity(t);
    }
    const double h = 1e-4;
    return (valueAt(now + h) - valueAt(now - std::min(h, t))) / (h + std::min(h, t));
}

bool AnimatedValue::finishedAt(double now) const {
    if (m_animation.repeatsForever) {
        return false;
    }
    const double t = now - m_start - m_animation.delay;
    if (t <= 0) {
        return false;
    }
    if (m_animation.kind == Animation::Kind::spring) {
        const double scale =
            std::max(std::abs(m_from - m_to), std::abs(m_v0) * m_animation.spring.response);
        return SpringMotion{m_animation.spring, m_from - m_to, m_v0}.isSettled(t, scale);
    }
    return t >= m_animation.duration;
}

bool AnimatedValue::tick(double now) {
    if (!m_animating) {
        return false;
    }
    if (finishedAt(now)) {
        m_animating = false;
        m_from = m_to;
        m_v0 = 0;
    }
    if (m_onChange) {
        m_onChange();
    }
    return m_animating;
}

} // namespace tolvin
