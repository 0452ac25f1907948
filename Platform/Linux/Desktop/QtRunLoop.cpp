#include "QtRunLoop.h"

#include <QObject>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

namespace tolvin {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int millisecondsUntil(double deadline) {
    const double ms = std::ceil((deadline - steadySeconds()) * 1000.0);
    return static_cast<int>(std::clamp(ms, 0.0, 2.0e9));
}

struct Entry {
    std::shared_ptr<std::function<void()>> block;
    double interval = 0; // 0: one-shot
    double deadline = 0;
    int timerId = 0;
    bool valid = true;
};

} // namespace

// Owns every Qt timer of the loop. Repeating timers are re-armed against their
// own deadlines, so a fractional interval (1/60 s) keeps its average rate.
class QtRunLoop::Host : public QObject {
public:
    std::shared_ptr<Entry> start(double interval, double delay, std::function<void()> block) {
        auto entry = std::make_shared<Entry>();
        entry->block = std::make_shared<std::function<void()>>(std::move(block));
        entry->interval = interval;
        entry->deadline = steadySeconds() + delay;
        arm(entry);
        return entry;
    }

    void cancel(const std::shared_ptr<Entry>& entry) {
        if (!entry->valid) {
            return;
        }
        entry->valid = false;
        if (entry->timerId != 0) {
            killTimer(entry->timerId);
            m_entries.erase(entry->timerId);
            entry->timerId = 0;
        }
        entry->block.reset();
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        const auto found = m_entries.find(event->timerId());
        if (found == m_entries.end()) {
            return;
        }
        const std::shared_ptr<Entry> entry = found->second;
        killTimer(entry->timerId);
        m_entries.erase(found);
        entry->timerId = 0;
        // Kept alive across the call: the block may invalidate or drop its own handle.
        const auto block = entry->block;
        if (entry->interval > 0) {
            const double now = steadySeconds();
            entry->deadline += entry->interval;
            if (entry->deadline < now) {
                // Missed firings are skipped, not replayed in a burst.
                entry->deadline +=
                    std::ceil((now - entry->deadline) / entry->interval) * entry->interval;
            }
            arm(entry);
        } else {
            entry->valid = false;
            entry->block.reset();
        }
        if (block && *block) {
            (*block)();
        }
    }

private:
    void arm(const std::shared_ptr<Entry>& entry) {
        entry->timerId = startTimer(millisecondsUntil(entry->deadline), Qt::PreciseTimer);
        if (entry->timerId != 0) {
            m_entries.emplace(entry->timerId, entry);
        } else {
            entry->valid = false;
            entry->block.reset();
        }
    }

    std::unordered_map<int, std::shared_ptr<Entry>> m_entries;
};

namespace {

class QtTimerHandle : public Timer {
public:
    QtTimerHandle(QtRunLoop::Host* host, std::shared_ptr<Entry> entry)
        : m_host(host), m_entry(std::move(entry)) {}
    ~QtTimerHandle() override { invalidate(); }

    void invalidate() override {
        if (m_host) {
            m_host->cancel(m_entry);
        } else {
            m_entry->valid = false;
            m_entry->block.reset();
        }
    }
    bool isValid() const override { return m_host && m_entry->valid; }

private:
    QPointer<QtRunLoop::Host> m_host;
    std::shared_ptr<Entry> m_entry;
};

} // namespace

QtRunLoop::QtRunLoop() : m_host(std::make_unique<Host>()) {}

QtRunLoop::~QtRunLoop() = default;

TimerHandle QtRunLoop::scheduleRepeating(double interval, std::function<void()> block) {
    // A zero or negative interval would spin: it becomes a tenth of a millisecond.
    const double clamped = std::max(interval, 0.0001);
    return std::make_shared<QtTimerHandle>(m_host.get(),
                                           m_host->start(clamped, clamped, std::move(block)));
}

TimerHandle QtRunLoop::after(double delay, std::function<void()> block) {
    return std::make_shared<QtTimerHandle>(
        m_host.get(), m_host->start(0, std::max(delay, 0.0), std::move(block)));
}

void QtRunLoop::post(std::function<void()> block) {
    QMetaObject::invokeMethod(
        m_host.get(),
        [block = std::move(block)] {
            if (block) {
                block();
            }
        },
        Qt::QueuedConnection);
}

} // namespace tolvin
