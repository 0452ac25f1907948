#pragma once

#include "Platform/Clock.h"

namespace tolvin::testing {

// A clock that moves only when told to. Wall and media time move together:
// the wall clock is the media clock plus an offset, so timers that follow the
// media clock see the wall time they were due at, without rounding drift.
class SettableClock : public Clock {
public:
    explicit SettableClock(double now = 800000000.0) : m_offset(now - kMediaStart) {}
    double now() const override { return m_media + m_offset; }
    double media() const override { return m_media; }
    void set(double now) { m_offset = now - m_media; }
    void advance(double seconds) { m_media += seconds; }

private:
    static constexpr double kMediaStart = 1000.0;
    double m_media = kMediaStart;
    double m_offset;
};

} // namespace tolvin::testing
