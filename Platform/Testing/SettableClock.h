#pragma once

#include "Platform/Clock.h"

namespace tolvin::testing {

// A clock that moves only when told to. Wall and media time move together.
class SettableClock : public Clock {
public:
    explicit SettableClock(double now = 800000000.0) : m_now(now) {}
    double now() const override { return m_now; }
    double media() const override { return m_media; }
    // Sets the wall clock alone, as a user setting the time does.
    void set(double now) {
        m_setBy += now - m_now;
        m_now = now;
    }
    // How far set() has moved the wall clock in all: timers do not follow it.
    double setBy() const { return m_setBy; }
    void advance(double seconds) {
        m_now += seconds;
        m_media += seconds;
    }

private:
    double m_now;
    double m_media = 1000.0;
    double m_setBy = 0.0;
};

} // namespace tolvin::testing
