#include "PullToClear.h"

#include <algorithm>

namespace tolvin {

void PullToClear::setPullDistance(double distance) {
    const double old = m_pullDistance;
    m_pullDistance = std::max(0.0, distance);
    if (m_phase == Phase::interacting && old < threshold && m_pullDistance >= threshold) {
        onArmed();
    }
}

void PullToClear::setPhase(Phase phase) {
    const Phase old = m_phase;
    m_phase = phase;
    if (old == Phase::interacting && phase != Phase::interacting && isEnabled && isArmed()) {
        onRelease();
    }
}

double PullToClear::progress() const {
    return std::min(m_pullDistance / threshold, 1.0);
}

double PullToClear::indicatorOpacity() const {
    return std::clamp((m_pullDistance - 2) / 10, 0.0, 1.0);
}

double PullToClear::indicatorTop(double topInset) const {
    return std::max(0.0, (topInset + m_pullDistance - indicatorHeight) / 2);
}

} // namespace tolvin
