#include "Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolvin {

namespace {

double omega(const Spring& spring) {
    return 2 * std::numbers::pi / std::max(spring.response, 1e-6);
}

} // namespace

double SpringMotion::displacement(double t) const {
    const double w0 = omega(spring);
    const double zeta = std::max(spring.dampingFraction, 0.0);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return std::exp(-zeta * w0 * t) *
               (x0 * std::cos(wd * t) + (v0 + zeta * w0 * x0) / wd * std::sin(wd * t));
    }
    if (zeta == 1) {
        return std::exp(-w0 * t) * (x0 + (v0 + w0 * x0) * t);
    }
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -w0 * (zeta - root);
    const double r2 = -w0 * (zeta + root);
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    return c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double SpringMotion::velocity(double t) const {
    const double h = 1e-5;
    if (t < h) {
        return t <= 0 ? v0 : (displacement(t + h) - displacement(t)) / h;
    }
    return (displacement(t + h) - displacement(t - h)) / (2 * h);
}

bool SpringMotion::isSettled(double t, double scale) const {
    const double eps = std::max(scale, 1e-9) * 1e-3;
    return std::abs(displacement(t)) < eps && std::abs(velocity(t)) < eps * omega(spring);
}

} // namespace tolvin
