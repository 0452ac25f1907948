#include "KeyframeTrack.h"

#include <algorithm>

namespace tolvin {

KeyframeTrack& KeyframeTrack::cubic(double to, double duration) {
    m_keyframes.push_back({Keyframe::Kind::cubic, to, duration});
    return *this;
}

KeyframeTrack& KeyframeTrack::spring(double to, double duration, Spring s) {
    m_keyframes.push_back({Keyframe::Kind::spring, to, duration, s});
    return *this;
}

KeyframeTrack& KeyframeTrack::linear(double to, double duration) {
    m_keyframes.push_back({Keyframe::Kind::linear, to, duration});
    return *this;
}

KeyframeTrack& KeyframeTrack::hold(double to, double duration) {
    m_keyframes.push_back({Keyframe::Kind::hold, to, duration});
    return *this;
}

double KeyframeTrack::duration() const {
    double total = 0;
    for (const auto& k : m_keyframes) {
        total += k.duration;
    }
    return total;
}

double KeyframeTrack::finalValue() const {
    return m_keyframes.empty() ? m_start : m_keyframes.back().to;
}

namespace {

struct Sample {
    double value;
    double velocity;
};

// Hermite curve from a to b with end velocities, over `d` seconds.
Sample hermite(double a, double va, double b, double vb, double d, double t) {
    const double s = std::clamp(t / d, 0.0, 1.0);
    const double s2 = s * s, s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    const double value = h00 * a + h10 * d * va + h01 * b + h11 * d * vb;
    const double dh00 = 6 * s2 - 6 * s, dh10 = 3 * s2 - 4 * s + 1;
    const double dh01 = -6 * s2 + 6 * s, dh11 = 3 * s2 - 2 * s;
    const double velocity = (dh00 * a + dh01 * b) / d + dh10 * va + dh11 * vb;
    return {value, velocity};
}

} // namespace

double KeyframeTrack::valueAt(double t) const {
    double value = m_start;
    double velocity = 0;
    double begin = 0;
    for (std::size_t i = 0; i < m_keyframes.size(); ++i) {
        const Keyframe& k = m_keyframes[i];
        const double d = std::max(k.duration, 1e-9);
        const double local = std::min(t - begin, d);
        Sample sample{k.to, 0};
        switch (k.kind) {
        case Keyframe::Kind::cubic: {
            // Catmull-Rom: the curve passes through a following cubic
            // keyframe with the slope between its neighbours.
            double endVelocity = 0;
            if (i + 1 < m_keyframes.size() && m_keyframes[i + 1].kind == Keyframe::Kind::cubic) {
                const Keyframe& next = m_keyframes[i + 1];
                endVelocity = (next.to - value) / (d + std::max(next.duration, 1e-9));
            }
            sample = hermite(value, velocity, k.to, endVelocity, d, local);
            break;
        }
        case Keyframe::Kind::spring: {
            const SpringMotion motion{k.spring, value - k.to, velocity};
            sample = {k.to + motion.displacement(local), motion.velocity(local)};
            break;
        }
        case Keyframe::Kind::linear:
            sample = {value + (k.to - value) * (local / d), (k.to - value) / d};
            break;
        case Keyframe::Kind::hold:
            sample = {k.to, 0};
            break;
        }
        if (t - begin < d) {
            return sample.value;
        }
        value = sample.value;
        velocity = sample.velocity;
        begin += k.duration;
    }
    return finalValue();
}

} // namespace tolvin
