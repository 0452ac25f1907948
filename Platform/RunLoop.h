#pragma once

#include <functional>
#include <memory>

namespace tolvin {

// A scheduled timer or delayed work item. Invalidating it (or dropping the last
// handle) guarantees its block never runs again.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

using TimerHandle = std::shared_ptr<Timer>;

// The main run loop. Everything runs on one thread; blocks are called from the
// loop, never from inside the call that schedules them.
class RunLoop {
public:
    virtual ~RunLoop() = default;
    // Repeating timer, first firing one interval from now.
    virtual TimerHandle scheduleRepeating(double interval, std::function<void()> block) = 0;
    // One-shot delayed work; invalidate() cancels it.
    virtual TimerHandle after(double delay, std::function<void()> block) = 0;
    // Runs the block on the main thread after the current event.
    virtual void post(std::function<void()> block) = 0;
};

} // namespace tolvin
