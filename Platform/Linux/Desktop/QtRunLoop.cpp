#include "QtRunLoop.h"

#include <QObject>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tolvin {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Timers due this close together run in one wake-up.
constexpr double kTogether = 0.0005;
// How much later, in parts of its interval, a repeating timer may fire so
// that it shares another's wake-ups (timers started in one burst of start-up
// work lie up to a few tens of milliseconds apart).
constexpr double kAlignSlack = 0.1;
// Only timers this slow are put in phase; faster ones (animations) keep theirs.
constexpr double kAlignFrom = 0.5;

// Whether `fine` divides `coarse` (both intervals in seconds).
bool divides(double fine, double coarse) {
    const double ratio = coarse / fine;
    return ratio >= 1 && std::abs(ratio - std::round(ratio)) < 1e-9 * ratio;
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
// Slow repeating timers whose intervals divide one another (the one-second
// tick, the two-second checks) are put in phase when that delays one of them
// by little, and timers due together run in one wake-up.
class QtRunLoop::Host : public QObject {
public:
    std::shared_ptr<Entry> start(double interval, double delay, std::function<void()> block) {
        auto entry = std::make_shared<Entry>();
        entry->block = std::make_shared<std::function<void()>>(std::move(block));
        entry->interval = interval;
        entry->deadline = steadySeconds() + delay;
        if (interval > 0) {
            align(entry);
        }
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
        // This one and every other one due by now, in deadline order.
        std::vector<std::shared_ptr<Entry>> due{found->second};
        const double now = steadySeconds();
        for (const auto& [id, entry] : m_entries) {
            if (entry != found->second && entry->deadline <= now + kTogether) {
                due.push_back(entry);
            }
        }
        std::stable_sort(due.begin() + 1, due.end(),
                         [](const auto& a, const auto& b) { return a->deadline < b->deadline; });
        for (const auto& entry : due) {
            // An earlier block may have cancelled it.
            if (entry->valid && entry->timerId != 0) {
                fire(entry);
            }
        }
    }

private:
    void fire(const std::shared_ptr<Entry>& entry) {
        killTimer(entry->timerId);
        m_entries.erase(entry->timerId);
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

    // Puts a new repeating timer in phase with the running ones: it fires
    // later to meet one of them, and those that can fire later to meet it do,
    // each by at most kAlignSlack of its own interval. Never earlier.
    void align(const std::shared_ptr<Entry>& fresh) {
        if (fresh->interval < kAlignFrom) {
            return;
        }
        // How much later `moved` must first fire to share instants with `fixed`.
        auto lag = [](const Entry& moved, const Entry& fixed) -> std::optional<double> {
            if (fixed.interval < kAlignFrom || !(divides(moved.interval, fixed.interval) ||
                                                 divides(fixed.interval, moved.interval))) {
                return std::nullopt;
            }
            // Shared instants lie on the finer timer's grid.
            const double period = std::min(moved.interval, fixed.interval);
            double later = std::fmod(fixed.deadline - moved.deadline, period);
            if (later < 0) {
                later += period;
            }
            if (period - later < 1e-6) {
                later = 0;
            }
            return later <= kAlignSlack * moved.interval ? std::optional(later) : std::nullopt;
        };
        for (const auto& [id, other] : m_entries) {
            if (const auto later = lag(*fresh, *other)) {
                fresh->deadline += *later;
                break;
            }
        }
        std::vector<std::pair<std::shared_ptr<Entry>, double>> moves;
        for (const auto& [id, other] : m_entries) {
            if (other->interval >= kAlignFrom) {
                if (const auto later = lag(*other, *fresh); later && *later > 0) {
                    moves.emplace_back(other, *later);
                }
            }
        }
        for (const auto& [other, later] : moves) {
            killTimer(other->timerId);
            m_entries.erase(other->timerId);
            other->deadline += later;
            arm(other);
        }
    }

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
