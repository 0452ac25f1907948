#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tolvin {

// Ends its subscription when destroyed or reset. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (m_cancel) {
            auto cancel = std::exchange(m_cancel, {});
            cancel();
        }
    }
    bool active() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// A list of observers. Safe against observers that subscribe or unsubscribe
// (or destroy the signal's owner's subscriptions) while it notifies; a signal that
// outlives or is outlived by its subscriptions is fine either way.
template <typename... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : m_state(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        const auto id = ++m_state->nextId;
        m_state->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->handlers, [id](const Slot& s) { return s.id == id; });
            }
        });
    }

    void notify(Args... args) const {
        auto state = m_state;
        const auto snapshot = state->handlers;
        for (const auto& slot : snapshot) {
            const bool stillSubscribed =
                std::any_of(state->handlers.begin(), state->handlers.end(),
                            [&](const Slot& s) { return s.id == slot.id; });
            if (stillSubscribed) {
                (*slot.handler)(args...);
            }
        }
    }

    std::size_t subscriberCount() const { return m_state->handlers.size(); }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Slot> handlers;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<State> m_state;
};

// An observable object: announces each change before it takes effect, and may
// announce without changing anything.
class ObservableObject {
public:
    virtual ~ObservableObject() = default;
    [[nodiscard]] Subscription observeWillChange(std::function<void()> handler) {
        return m_willChange.subscribe(std::move(handler));
    }

protected:
    void announceWillChange() const { m_willChange.notify(); }

private:
    Signal<> m_willChange;
};

} // namespace tolvin
