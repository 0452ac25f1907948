#pragma once

namespace tolvin {

// A spring given by its response (seconds per oscillation, undamped) and its
// damping fraction (1 is critically damped, less bounces).
struct Spring {
    double response = 0.5;
    double dampingFraction = 0.825;

    // The duration-and-bounce form: bounce 0 is critically damped.
    static constexpr Spring withDuration(double duration, double bounce) {
        return {duration, bounce >= 0 ? 1.0 - bounce : 1.0 / (1.0 + bounce)};
    }
    constexpr bool operator==(const Spring&) const = default;
};

// The damped oscillator's displacement from its target, from a start
// displacement and velocity.
struct SpringMotion {
    Spring spring;
    double x0 = 0;
    double v0 = 0;

    double displacement(double t) const;
    double velocity(double t) const;
    // True once both the displacement and the speed are negligible next to
    // the size of the move (`scale`).
    bool isSettled(double t, double scale) const;
};

} // namespace tolvin
