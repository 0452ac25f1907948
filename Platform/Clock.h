#pragma once

namespace tolvin {

// Seconds since 00:00:00 UTC on 1 January 2001, the epoch of every stored instant.
constexpr double kReferenceDateUnixOffset = 978307200.0;

class Clock {
public:
    virtual ~Clock() = default;
    // Wall time, seconds since 1 January 2001.
    virtual double now() const = 0;
    // Monotonic seconds for animations; origin unspecified.
    virtual double media() const = 0;
};

} // namespace tolvin
