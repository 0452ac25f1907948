#include "SessionStatus.h"

#include "Tolvin/Models/FocusManager.h"

namespace tolvin {

std::optional<FocusSession> SessionStatuses::activeSession(const FocusManager& manager) {
    const auto& session = manager.currentSession();
    if (session && session->isActive) {
        return session;
    }
    return std::nullopt;
}

SessionStatus SessionStatuses::of(const FocusManager& manager) {
    const auto session = activeSession(manager);
    if (!session) {
        return SessionStatus::ready;
    }
    return session->isPaused ? SessionStatus::paused : SessionStatus::focusing;
}

} // namespace tolvin
