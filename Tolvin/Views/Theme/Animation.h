#pragma once

#include "Easing.h"
#include "Spring.h"

namespace tolvin {

// How a value moves to a new target: on a spring, or along a timed curve;
// optionally delayed, or repeated forever (with or without auto-reverse).
struct Animation {
    enum class Kind { spring, timed };
    Kind kind = Kind::spring;
    Spring spring;
    Easing::Curve curve = Easing::Curve::linear;
    double duration = 0;
    double delay = 0;
    bool repeatsForever = false;
    bool autoreverses = false;

    static constexpr Animation springing(Spring s) { return {Kind::spring, s}; }
    static constexpr Animation timed(Easing::Curve c, double seconds) {
        return {Kind::timed, {}, c, seconds};
    }
    static constexpr Animation easeIn(double s) { return timed(Easing::Curve::easeIn, s); }
    static constexpr Animation easeOut(double s) { return timed(Easing::Curve::easeOut, s); }
    static constexpr Animation easeInOut(double s) { return timed(Easing::Curve::easeInOut, s); }
    constexpr Animation delayed(double seconds) const {
        Animation a = *this;
        a.delay = seconds;
        return a;
    }
    constexpr Animation repeatForever(bool reverses) const {
        Animation a = *this;
        a.repeatsForever = true;
        a.autoreverses = reverses;
        return a;
    }
};

} // namespace tolvin
