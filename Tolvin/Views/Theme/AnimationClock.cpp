#include "AnimationClock.h"

#include "Animator.h"

#include <QTimerEvent>
#include <algorithm>

namespace tolvin {

AnimationClock& AnimationClock::shared() {
    static AnimationClock* clock = new AnimationClock;
    return *clock;
}

AnimationClock::AnimationClock() {
    m_elapsed.start();
}

double AnimationClock::now() const {
    if (m_manual) {
        return m_manualNow;
    }
    return m_offset + double(m_elapsed.nsecsElapsed()) / 1e9;
}

void AnimationClock::add(Animator* animator) {
    if (std::find(m_animators.begin(), m_animators.end(), animator) == m_animators.end()) {
        m_animators.push_back(animator);
    }
    updateTimer();
}

void AnimationClock::remove(Animator* animator) {
    std::erase(m_animators, animator);
    updateTimer();
}

void AnimationClock::setManual(bool manual) {
    if (manual == m_manual) {
        return;
    }
    // Time never jumps back when switching.
    const double current = now();
    m_manual = manual;
    if (manual) {
        m_manualNow = current;
    } else {
        m_elapsed.restart();
        m_offset = current;
    }
    updateTimer();
}

void AnimationClock::advance(double seconds) {
    if (!m_manual) {
        return;
    }
    const double end = m_manualNow + seconds;
    while (m_manualNow + 1e-12 < end) {
        m_manualNow = std::min(end, m_manualNow + frameInterval);
        tickAll();
    }
}

void AnimationClock::settle(double limit) {
    for (double spent = 0; m_manual && !m_animators.empty() && spent < limit;
         spent += frameInterval) {
        advance(frameInterval);
    }
}

void AnimationClock::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId()) {
        tickAll();
    } else {
        QObject::timerEvent(event);
    }
}

void AnimationClock::tickAll() {
    ++m_frames;
    const double t = now();
    // Animators may start or stop others from their callbacks.
    const auto current = m_animators;
    for (Animator* animator : current) {
        if (std::find(m_animators.begin(), m_animators.end(), animator) == m_animators.end()) {
            continue;
        }
        if (!animator->tick(t)) {
            std::erase(m_animators, animator);
        }
    }
    updateTimer();
}

void AnimationClock::updateTimer() {
    const bool wanted = !m_manual && !m_animators.empty();
    if (wanted && !m_timer.isActive()) {
        m_timer.start(int(frameInterval * 1000), Qt::PreciseTimer, this);
    } else if (!wanted && m_timer.isActive()) {
        m_timer.stop();
    }
}

} // namespace tolvin
