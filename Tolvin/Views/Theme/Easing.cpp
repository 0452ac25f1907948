#include "Easing.h"

#include <algorithm>
#include <cmath>

namespace tolvin {

namespace {

// The CSS cubic-bezier curves through (0,0), (x1,y1), (x2,y2), (1,1).
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto coord = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    for (int i = 0; i < 40; ++i) {
        const double value = coord(x1, x2, s);
        if (std::abs(value - x) < 1e-7) {
            break;
        }
        (value < x ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return coord(y1, y2, s);
}

} // namespace

double Easing::apply(Curve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case Curve::linear:
        return t;
    case Curve::easeIn:
        return bezier(0.42, 0, 1, 1, t);
    case Curve::easeOut:
        return bezier(0, 0, 0.58, 1, t);
    case Curve::easeInOut:
        return bezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

} // namespace tolvin
