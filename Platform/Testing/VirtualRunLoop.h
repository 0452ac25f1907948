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
// Timers follow the media clock, as real ones follow a monotonic clock, so
// setting the wall clock back or forth moves no timer.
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

    SettableClock& m_clock;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::deque<std::function<void()>> m_posted;
    std::uint64_t m_sequence = 0;
};

} // namespace tolvin::testing
