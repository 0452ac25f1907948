#pragma once

#include "Platform/RunLoop.h"
#include "SettableClock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tolvin::testing {

// A run loop on virtual time: advance(seconds) moves the clock and fires, in
// time order, every timer and delayed block that falls due; posted blocks run
// before time moves on. Nothing runs from inside the call that schedules it.
// Setting the wall clock (SettableClock::set) moves no timer, as with the real
// loop's monotonic timers: what was due in a second is still due in a second.
class VirtualRunLoop : public RunLoop {
public:
    explicit VirtualRunLoop(SettableClock& clock) : m_clock(clock) {}

    TimerHandle scheduleRepeating(double interval, std::function<void()> block) override;
    TimerHandle after(double delay, std::function<void()> block) override;
    void post(std::function<void()> block) override;

    // Runs posted blocks (and those they post) without moving time.
    void runPending();
    // Moves time forward, firing what falls due in order.
    void advance(double seconds);

    // Timers and delayed blocks still scheduled.
    std::size_t activeTimerCount() const;
    std::size_t pendingPostCount() const { return m_posted.size(); }
    double now() const { return m_clock.now(); }

private:
    struct Entry;
    class Handle;
    std::shared_ptr<Entry> nextDue(double limit) const;
    // Moves the timers with what set() did to the wall clock; returns how far.
    double followClockSetting();

    SettableClock& m_clock;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::deque<std::function<void()>> m_posted;
    std::uint64_t m_sequence = 0;
    double m_clockSetBy = m_clock.setBy();
};

} // namespace tolvin::testing
