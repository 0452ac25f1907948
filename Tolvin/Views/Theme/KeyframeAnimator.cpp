#include "KeyframeAnimator.h"

#include "AnimationClock.h"

namespace tolvin {

KeyframeAnimator::~KeyframeAnimator() {
    if (m_playing) {
        AnimationClock::shared().remove(this);
    }
}

void KeyframeAnimator::play(KeyframeTrack track) {
    m_track = std::move(track);
    m_start = AnimationClock::shared().now();
    m_playing = true;
    AnimationClock::shared().add(this);
    if (m_onChange) {
        m_onChange();
    }
}

void KeyframeAnimator::stop() {
    if (m_playing) {
        m_playing = false;
        AnimationClock::shared().remove(this);
    }
}

double KeyframeAnimator::value() const {
    if (!m_playing) {
        return m_track.finalValue();
    }
    return m_track.valueAt(AnimationClock::shared().now() - m_start);
}

bool KeyframeAnimator::tick(double now) {
    if (now - m_start >= m_track.duration()) {
        m_playing = false;
    }
    if (m_onChange) {
        m_onChange();
    }
    return m_playing;
}

} // namespace tolvin
