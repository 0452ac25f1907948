#pragma once

#include "FocusSession.h"
#include "Platform/LifetimeGuard.h"
#include "Platform/Notifications.h"
#include "Platform/Observable.h"
#include "Platform/Platform.h"
#include "Platform/RunLoop.h"
#include "Tolvin/Services/AppBlockerService.h"
#include "Tolvin/Services/WebsiteBlockerService.h"
#include "UnreadableStoredValue.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

class Defaults;

// Runs focus sessions: start, pause, resume, extend, stop, completion by the
// one-second tick; keeps the session, presets and history in the defaults
// database and hands a running session's blocks to the blockers. Announces
// before each change of its three properties, and on each plain tick.
class FocusManager : public ObservableObject {
public:
    explicit FocusManager(Platform& platform);
    ~FocusManager() override;
    FocusManager(const FocusManager&) = delete;
    FocusManager& operator=(const FocusManager&) = delete;

    const std::optional<FocusSession>& currentSession() const { return m_currentSession; }
    const std::vector<FocusPreset>& savedPresets() const { return m_savedPresets; }
    const std::vector<FocusSession>& sessionHistory() const { return m_sessionHistory; }

    void startSession(const FocusSession& session);
    void pauseSession();
    void resumeSession();
    void stopSession();
    void extendSession(double seconds);

    void savePreset(const FocusSession& session);
    void deletePreset(const FocusPreset& preset);
    bool isSessionSaved(const FocusSession& session) const;
    std::size_t presetCount(const std::string& categoryId) const;
    void deleteSession(const FocusSession& session);
    void clearHistory();
    std::string presetName(const FocusSession& session) const;

    static constexpr const char* kCurrentSessionKey = "currentSession";
    static constexpr const char* kSavedPresetsKey = "savedPresets";
    static constexpr const char* kSessionHistoryKey = "sessionHistory";

private:
    void setCurrentSession(std::optional<FocusSession> session);
    void setSavedPresets(std::vector<FocusPreset> presets);
    void setSessionHistory(std::vector<FocusSession> history);

    void startTimer();
    void stopTimer();
    void updateSession();
    void applyBlocks(const FocusSession& session);
    void removeBlocks();

    void saveCurrentSession();
    void savePresets();
    void saveHistory();
    void loadSavedData();

    void requestNotificationPermission();
    void showCompletionNotification(const FocusSession& session, bool chimeScheduled);
    NotificationSound completionNotificationSound(bool chimeScheduled) const;

    void playLevelChangeHaptic();
    double now() const;
    std::string nfc(const std::string& text) const;

    Platform& m_platform;
    std::optional<FocusSession> m_currentSession;
    std::vector<FocusPreset> m_savedPresets;
    std::vector<FocusSession> m_sessionHistory;
    TimerHandle m_timer;
    Defaults* m_sessionDefaults;
    AppBlockerService m_appBlocker;
    WebsiteBlockerService m_websiteBlocker;
    UnreadableStoredValue m_unreadablePresets;
    UnreadableStoredValue m_unreadableHistory;
    // Last: the tick's timer and tasks do nothing once the manager is going.
    LifetimeGuard m_lifetime;
};

} // namespace tolvin
