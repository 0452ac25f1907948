#pragma once

#include "Spring.h"

#include <vector>

namespace tolvin {

// A track of keyframes for one number, played from a start value: cubic
// keyframes run through their values on a smooth curve, spring keyframes
// move on a spring for their duration, hold keyframes jump and stay.
class KeyframeTrack {
public:
    struct Keyframe {
        enum class Kind { cubic, spring, linear, hold };
        Kind kind;
        double to;
        double duration;
        Spring spring{};
    };

    explicit KeyframeTrack(double start = 0) : m_start(start) {}

    KeyframeTrack& cubic(double to, double duration);
    KeyframeTrack& spring(double to, double duration, Spring spring);
    KeyframeTrack& linear(double to, double duration);
    KeyframeTrack& hold(double to, double duration);

    double start() const { return m_start; }
    double duration() const;
    double finalValue() const;
    double valueAt(double t) const;
    const std::vector<Keyframe>& keyframes() const { return m_keyframes; }

private:
    double m_start;
    std::vector<Keyframe> m_keyframes;
};

} // namespace tolvin
