#pragma once

#include "Animator.h"
#include "KeyframeTrack.h"

#include <functional>

namespace tolvin {

// Plays a keyframe track on the shared animation clock; at rest it reads the
// track's final value.
class KeyframeAnimator : public Animator {
public:
    explicit KeyframeAnimator(double rest = 0) : m_track(rest) {}
    ~KeyframeAnimator() override;
    KeyframeAnimator(const KeyframeAnimator&) = delete;
    KeyframeAnimator& operator=(const KeyframeAnimator&) = delete;

    void onChange(std::function<void()> handler) { m_onChange = std::move(handler); }
    void play(KeyframeTrack track);
    void stop();

    double value() const;
    bool isPlaying() const { return m_playing; }

    bool tick(double now) override;

private:
    KeyframeTrack m_track;
    double m_start = 0;
    bool m_playing = false;
    std::function<void()> m_onChange;
};

} // namespace tolvin
