#pragma once

#include "Platform/RunLoop.h"

#include <memory>

namespace tolvin {

// The run loop of the thread that makes it (the main thread): precise Qt timers
// and queued invocations. Make it after the QCoreApplication.
class QtRunLoop : public RunLoop {
public:
    QtRunLoop();
    ~QtRunLoop() override;
    QtRunLoop(const QtRunLoop&) = delete;
    QtRunLoop& operator=(const QtRunLoop&) = delete;

    TimerHandle scheduleRepeating(double interval, std::function<void()> block) override;
    TimerHandle after(double delay, std::function<void()> block) override;
    void post(std::function<void()> block) override;

    class Host;

private:
    std::unique_ptr<Host> m_host;
};

} // namespace tolvin
