#pragma once

namespace tolvin {

// A timing curve: progress of time (0...1) to progress of value.
struct Easing {
    enum class Curve { linear, easeIn, easeOut, easeInOut };
    static double apply(Curve curve, double t);
};

} // namespace tolvin
