#pragma once

// The session records and their stored JSON form. Instants are seconds since
// 1 January 2001; identifiers are written as 36 upper-case characters.

#include "Platform/Defaults.h"
#include "Uuid.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvin {

enum class SessionOutcome { completed, endedEarly };

// "completed" / "endedEarly".
const char* outcomeText(SessionOutcome outcome);
std::optional<SessionOutcome> outcomeFromText(const std::string& text);

// A named set of applications and websites.
struct BlockCategory {
    std::string id;
    std::string name;
    std::vector<std::string> apps;
    std::vector<std::string> websites;

    // The six built-in categories, in their order.
    static const std::vector<BlockCategory>& builtIns();

    // The built-in category with this id, as currently defined.
    std::optional<BlockCategory> defaults() const;
    // Whether the apps or websites differ, as sets, from the built-in's.
    bool differsFromDefaults() const;

    friend bool operator==(const BlockCategory&, const BlockCategory&) = default;
};

// One focus session: planned, running, paused or finished.
struct FocusSession {
    Uuid id = Uuid::generate();
    std::string goal;
    double duration = 0;
    std::optional<double> startTime;
    std::optional<double> endTime;
    std::vector<std::string> blockedApps;
    std::vector<std::string> blockedWebsites;
    std::vector<BlockCategory> blockCategories;
    bool isActive = false;
    bool isPaused = false;
    std::optional<double> pausedAt;
    double totalPausedTime = 0;
    std::optional<SessionOutcome> outcome;
    std::optional<double> focusedTime;
    std::optional<std::int64_t> pauseCount = 0;

    // A fresh session (new id, fresh run state).
    static FocusSession make(std::string goal, double duration,
                             std::vector<std::string> blockedApps = {},
                             std::vector<std::string> blockedWebsites = {},
                             std::vector<BlockCategory> blockCategories = {});

    // The times below are worked out from the wall clock `now` (seconds since 2001).
    // A pause holds the session for at most 120 s.
    double remainingTime(double now) const;
    double elapsedFocusTime(double now) const;
    std::int64_t pauseRemainingSeconds(double now) const;

    // The same plan again under a new id, with a fresh run state.
    FocusSession restarted(const std::string& newGoal) const;

private:
    double effectiveNow(double now) const;
};

// A saved template to start sessions from.
struct FocusPreset {
    Uuid id = Uuid::generate();
    std::optional<Uuid> sourceSessionId;
    std::string name;
    double duration = 0;
    std::vector<std::string> categoryIDs;
    std::vector<std::string> customApps;
    std::vector<std::string> customWebsites;

    static FocusPreset from(const FocusSession& session, const std::string& name);
    // Those of `categories` whose id the preset names, in the given list's order.
    std::vector<BlockCategory> categories(const std::vector<BlockCategory>& categories) const;
    FocusSession session(const std::string& goal,
                         const std::vector<BlockCategory>& categories) const;
};

// The pause rule's limit, in seconds.
inline constexpr double kMaximumPause = 120.0;

// Stored form. Encoding fails (nothing) for values JSON can't hold: a
// non-finite number or text that is not UTF-8. Decoding fails (nothing) for
// anything but the exact form; a list fails as a whole.
std::optional<Data> encodeJson(const FocusSession& session);
std::optional<Data> encodeJson(const std::vector<FocusSession>& sessions);
std::optional<Data> encodeJson(const std::vector<FocusPreset>& presets);
std::optional<Data> encodeJson(const std::vector<BlockCategory>& categories);

std::optional<FocusSession> decodeSession(const Data& bytes);
std::optional<std::vector<FocusSession>> decodeSessions(const Data& bytes);
std::optional<std::vector<FocusPreset>> decodePresets(const Data& bytes);
std::optional<std::vector<BlockCategory>> decodeCategories(const Data& bytes);

} // namespace tolvin
