#include "VirtualRunLoop.h"

#include <algorithm>

namespace tolvin::testing {

struct VirtualRunLoop::Entry {
    double due = 0;
    double interval = 0; // 0: one-shot
    std::uint64_t sequence = 0;
    bool valid = true;
    std::function<void()> block;
};

class VirtualRunLoop::Handle : public Timer {
public:
    explicit Handle(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~Handle() override { invalidate(); }
    void invalidate() override {
        if (auto entry = m_entry.lock()) {
            entry->valid = false;
            entry->block = nullptr;
        }
    }
    bool isValid() const override {
        auto entry = m_entry.lock();
        return entry && entry->valid;
    }

private:
    std::weak_ptr<Entry> m_entry;
};

TimerHandle VirtualRunLoop::scheduleRepeating(double interval, std::function<void()> block) {
    auto entry = std::make_shared<Entry>();
    entry->interval = interval > 0 ? interval : 0.0001;
    entry->due = m_clock.media() + entry->interval;
    entry->sequence = ++m_sequence;
    entry->block = std::move(block);
    m_entries.push_back(entry);
    return std::make_shared<Handle>(entry);
}

TimerHandle VirtualRunLoop::after(double delay, std::function<void()> block) {
    auto entry = std::make_shared<Entry>();
    entry->due = m_clock.media() + std::max(0.0, delay);
    entry->sequence = ++m_sequence;
    entry->block = std::move(block);
    m_entries.push_back(entry);
    return std::make_shared<Handle>(entry);
}

void VirtualRunLoop::post(std::function<void()> block) {
    m_posted.push_back(std::move(block));
}

void VirtualRunLoop::runPending() {
    while (!m_posted.empty()) {
        auto block = std::move(m_posted.front());
        m_posted.pop_front();
        if (block) {
            block();
        }
    }
}

std::shared_ptr<VirtualRunLoop::Entry> VirtualRunLoop::nextDue(double limit) const {
    std::shared_ptr<Entry> best;
    for (const auto& entry : m_entries) {
        if (!entry->valid || entry->due > limit + 1e-9) {
            continue;
        }
        if (!best || entry->due < best->due ||
            (entry->due == best->due && entry->sequence < best->sequence)) {
            best = entry;
        }
    }
    return best;
}

void VirtualRunLoop::advance(double seconds) {
    runPending();
    const double target = m_clock.media() + std::max(0.0, seconds);
    while (auto entry = nextDue(target)) {
        if (entry->due > m_clock.media()) {
            m_clock.advance(entry->due - m_clock.media());
        }
        auto block = entry->block;
        if (entry->interval > 0) {
            entry->due += entry->interval;
            entry->sequence = ++m_sequence;
        } else {
            entry->valid = false;
            entry->block = nullptr;
        }
        if (block) {
            block();
        }
        runPending();
        std::erase_if(m_entries, [](const std::shared_ptr<Entry>& e) { return !e->valid; });
    }
    if (target > m_clock.media()) {
        m_clock.advance(target - m_clock.media());
    }
    runPending();
    std::erase_if(m_entries, [](const std::shared_ptr<Entry>& e) { return !e->valid; });
}

std::size_t VirtualRunLoop::activeTimerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->valid; }));
}

} // namespace tolvin::testing
