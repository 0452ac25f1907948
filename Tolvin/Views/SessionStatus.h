#pragma once

#include "Tolvin/Models/FocusSession.h"

#include <optional>

namespace tolvin {

class FocusManager;

// What the header tells of the session: none active, running, or paused.
enum class SessionStatus { ready, focusing, paused };

struct SessionStatuses {
    // The manager's current session when it is active; otherwise none.
    static std::optional<FocusSession> activeSession(const FocusManager& manager);
    static SessionStatus of(const FocusManager& manager);
};

} // namespace tolvin
