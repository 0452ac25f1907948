#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tolvin {

// Ties deferred work to its owner's life. The owner keeps a guard as its last
// member (so it ends before the other members go) and wraps what it hands to
// the run loop or another object (timer blocks, posted tasks, callbacks) in
// guarded(); once the guard is destroyed or ended, those callables return
// without calling through. One thread: a call that has begun runs to its end.
class LifetimeGuard {
public:
    LifetimeGuard() = default;
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    // `work` called with the callable's arguments while the guard lasts.
    template <typename Work> auto guarded(Work work) const {
        return [token = std::weak_ptr<const bool>(m_token),
                work = std::move(work)](auto&&... args) mutable {
            if (!token.expired()) {
                std::invoke(work, std::forward<decltype(args)>(args)...);
            }
        };
    }

    // From now on every callable of this guard does nothing.
    void end() { m_token.reset(); }
    bool hasEnded() const { return !m_token; }

private:
    std::shared_ptr<const bool> m_token = std::make_shared<const bool>(true);
};

} // namespace tolvin
