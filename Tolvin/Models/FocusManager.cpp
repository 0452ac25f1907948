#include "FocusManager.h"

#include "AppSettings.h"
#include "BlockingHelpers.h"
#include "Platform/AppInfo.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Haptics.h"
#include "Platform/Log.h"
#include "Platform/TextServices.h"
#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Extensions/TimeIntervalFormatting.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <algorithm>
#include <set>

namespace tolvin {

namespace {
constexpr const char* kLogCategory = "FocusManager";
constexpr std::int64_t kPauseBudget = 2;
} // namespace

FocusManager::FocusManager(Platform& platform)
    : m_platform(platform), m_sessionDefaults(platform.defaults), m_appBlocker(platform),
      m_websiteBlocker(platform), m_unreadablePresets(kSavedPresetsKey, kLogCategory),
      m_unreadableHistory(kSessionHistoryKey, kLogCategory) {
    requestNotificationPermission();
    loadSavedData();
}

FocusManager::~FocusManager() {
    stopTimer();
    m_lifetime.end();
}

double FocusManager::now() const {
    return m_platform.clock ? m_platform.clock->now() : 0.0;
}

std::string FocusManager::nfc(const std::string& text) const {
    return m_platform.text ? m_platform.text->nfc(text) : text;
}

void FocusManager::setCurrentSession(std::optional<FocusSession> session) {
    announceWillChange();
    m_currentSession = std::move(session);
}

void FocusManager::setSavedPresets(std::vector<FocusPreset> presets) {
    announceWillChange();
    m_savedPresets = std::move(presets);
}

void FocusManager::setSessionHistory(std::vector<FocusSession> history) {
    announceWillChange();
    m_sessionHistory = std::move(history);
}

void FocusManager::playLevelChangeHaptic() {
    if (m_sessionDefaults && m_sessionDefaults->boolForKey(AppSettings::kHapticsEnabled) &&
        m_platform.haptics) {
        m_platform.haptics->perform(HapticPattern::LevelChange, HapticPerformanceTime::Now);
    }
}

// Session life

void FocusManager::startSession(const FocusSession& session) {
    playLevelChangeHaptic();
    FocusSession s = session;
    const double t = now();
    s.startTime = t;
    s.endTime = t + s.duration;
    s.isActive = true;
    s.isPaused = false;
    setCurrentSession(s);
    applyBlocks(s);
    startTimer();
    saveCurrentSession();
}

void FocusManager::pauseSession() {
    if (!m_currentSession || !m_currentSession->isActive || m_currentSession->isPaused) {
        return;
    }
    // At most two pauses; compared without arithmetic so any stored count is safe.
    const std::int64_t taken = m_currentSession->pauseCount.value_or(0);
    if (taken > kPauseBudget - 1) {
        return;
    }
    playLevelChangeHaptic();
    FocusSession s = *m_currentSession;
    s.isPaused = true;
    s.pausedAt = now();
    s.pauseCount = taken + 1;
    setCurrentSession(s);
    removeBlocks();
    saveCurrentSession();
}

void FocusManager::resumeSession() {
    if (!m_currentSession || !m_currentSession->isActive || !m_currentSession->isPaused) {
        return;
    }
    playLevelChangeHaptic();
    FocusSession s = *m_currentSession;
    if (s.pausedAt) {
        const double paused = now() - *s.pausedAt;
        if (paused >= 0) {
            s.totalPausedTime += std::min(paused, kMaximumPause);
        }
    }
    s.isPaused = false;
    s.pausedAt.reset();
    setCurrentSession(s);
    applyBlocks(s);
    startTimer();
    saveCurrentSession();
}

void FocusManager::stopSession() {
    if (!m_currentSession) {
        return;
    }
    removeBlocks();
    stopTimer();
    if (m_currentSession->isActive) {
        const double t = now();
        FocusSession record = *m_currentSession;
        record.outcome =
            record.remainingTime(t) > 0 ? SessionOutcome::endedEarly : SessionOutcome::completed;
        record.focusedTime = record.elapsedFocusTime(t);
        record.isActive = false;
        record.endTime = t;
        // Appended in place: a copy of a long history would cost as much as its save.
        announceWillChange();
        m_sessionHistory.push_back(std::move(record));
        saveHistory();
    }
    setCurrentSession(std::nullopt);
    saveCurrentSession();
}

void FocusManager::extendSession(double seconds) {
    if (!m_currentSession || !m_currentSession->isActive) {
        return;
    }
    FocusSession s = *m_currentSession;
    s.duration += seconds;
    if (s.endTime) {
        *s.endTime += seconds;
    }
    setCurrentSession(s);
    saveCurrentSession();
}

// The tick

void FocusManager::startTimer() {
    stopTimer();
    if (!m_platform.runLoop) {
        return;
    }
    RunLoop* runLoop = m_platform.runLoop;
    m_timer = runLoop->scheduleRepeating(1.0, m_lifetime.guarded([this, runLoop] {
        runLoop->post(m_lifetime.guarded([this] { updateSession(); }));
    }));
}

void FocusManager::stopTimer() {
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

void FocusManager::updateSession() {
    if (!m_currentSession) {
        stopTimer();
        return;
    }
    const double t = now();
    // Not a number counts as run out too: such a session could never end otherwise.
    if (m_currentSession->isActive && !(m_currentSession->remainingTime(t) > 0)) {
        const FocusSession completed = *m_currentSession;
        stopSession();
        const bool chimeScheduled = InterfaceSound::play(InterfaceSound::Sound::sessionEnd, false);
        showCompletionNotification(completed, chimeScheduled);
        return;
    }
    if (m_currentSession->isPaused && m_currentSession->pausedAt &&
        t - *m_currentSession->pausedAt >= kMaximumPause) {
        resumeSession();
        return;
    }
    // The wall clock was set back past the pause's start: the pause counts from
    // now, or it would hold the blocks off for as long as the clock went back.
    if (m_currentSession->isPaused && m_currentSession->pausedAt &&
        t < *m_currentSession->pausedAt) {
        FocusSession s = *m_currentSession;
        s.pausedAt = t;
        setCurrentSession(s);
        saveCurrentSession();
        return;
    }
    announceWillChange();
}

// Blocks

void FocusManager::applyBlocks(const FocusSession& session) {
    for (const auto& app : BlockingHelpers::resolvedItems(
             session.blockedApps, session.blockCategories, &BlockCategory::apps)) {
        m_appBlocker.blockApp(app);
    }
    for (const auto& site : BlockingHelpers::resolvedItems(
             session.blockedWebsites, session.blockCategories, &BlockCategory::websites)) {
        m_websiteBlocker.blockWebsite(site);
    }
}

void FocusManager::removeBlocks() {
    m_appBlocker.unblockAll();
    m_websiteBlocker.unblockAll();
}

// Storage

void FocusManager::saveCurrentSession() {
    if (!m_sessionDefaults) {
        return;
    }
    if (!m_currentSession) {
        m_sessionDefaults->remove(kCurrentSessionKey);
        return;
    }
    if (const auto data = encodeJson(*m_currentSession)) {
        m_sessionDefaults->set(kCurrentSessionKey, *data);
    } else {
        m_sessionDefaults->remove(kCurrentSessionKey);
    }
}

void FocusManager::savePresets() {
    if (!m_sessionDefaults) {
        return;
    }
    if (const auto data = encodeJson(m_savedPresets)) {
        m_unreadablePresets.keepAsideBeforeWrite(m_platform, *m_sessionDefaults);
        m_sessionDefaults->set(kSavedPresetsKey, *data);
    }
}

void FocusManager::saveHistory() {
    if (!m_sessionDefaults) {
        return;
    }
    if (const auto data = encodeJson(m_sessionHistory)) {
        m_unreadableHistory.keepAsideBeforeWrite(m_platform, *m_sessionDefaults);
        m_sessionDefaults->set(kSessionHistoryKey, *data);
    }
}

void FocusManager::loadSavedData() {
    Defaults* defaults = m_sessionDefaults;
    if (!defaults) {
        return;
    }
    if (const auto data = defaults->dataForKey(kCurrentSessionKey)) {
        if (auto session = decodeSession(*data)) {
            setCurrentSession(*session);
            if (session->isActive) {
                if (!session->isPaused) {
                    applyBlocks(*session);
                }
                startTimer();
            }
        }
    }

    if (defaults->hasStoredValue(kSavedPresetsKey)) {
        const auto data = defaults->dataForKey(kSavedPresetsKey);
        if (auto presets = data ? decodePresets(*data) : std::nullopt) {
            // Older versions copied built-in categories' sites into the custom list.
            bool changed = false;
            for (auto& preset : *presets) {
                std::set<std::string> builtInSites;
                for (const auto& category : BlockCategory::builtIns()) {
                    if (std::find(preset.categoryIDs.begin(), preset.categoryIDs.end(),
                                  category.id) != preset.categoryIDs.end()) {
                        for (const auto& site : category.websites) {
                            builtInSites.insert(nfc(site));
                        }
                    }
                }
                if (builtInSites.empty()) {
                    continue;
                }
                const auto before = preset.customWebsites.size();
                std::erase_if(preset.customWebsites, [&](const std::string& site) {
                    return builtInSites.count(nfc(site)) != 0;
                });
                changed = changed || preset.customWebsites.size() != before;
            }
            setSavedPresets(std::move(*presets));
            if (changed) {
                savePresets();
            }
        } else {
            m_unreadablePresets.capture(*defaults);
        }
    }

    if (defaults->hasStoredValue(kSessionHistoryKey)) {
        const auto data = defaults->dataForKey(kSessionHistoryKey);
        if (auto history = data ? decodeSessions(*data) : std::nullopt) {
            setSessionHistory(std::move(*history));
        } else {
            m_unreadableHistory.capture(*defaults);
        }
    }
}

void FocusManager::savePreset(const FocusSession& session) {
    if (isSessionSaved(session)) {
        return;
    }
    auto presets = m_savedPresets;
    presets.push_back(FocusPreset::from(session, presetName(session)));
    setSavedPresets(std::move(presets));
    savePresets();
}

void FocusManager::deletePreset(const FocusPreset& preset) {
    auto presets = m_savedPresets;
    std::erase_if(presets, [&](const FocusPreset& p) {
        return p.id == preset.id ||
               (preset.sourceSessionId && p.sourceSessionId == preset.sourceSessionId);
    });
    setSavedPresets(std::move(presets));
    savePresets();
}

bool FocusManager::isSessionSaved(const FocusSession& session) const {
    return std::any_of(m_savedPresets.begin(), m_savedPresets.end(),
                       [&](const FocusPreset& p) { return p.sourceSessionId == session.id; });
}

std::size_t FocusManager::presetCount(const std::string& categoryId) const {
    return static_cast<std::size_t>(
        std::count_if(m_savedPresets.begin(), m_savedPresets.end(), [&](const FocusPreset& p) {
            return std::find(p.categoryIDs.begin(), p.categoryIDs.end(), categoryId) !=
                   p.categoryIDs.end();
        }));
}

void FocusManager::deleteSession(const FocusSession& session) {
    auto history = m_sessionHistory;
    std::erase_if(history, [&](const FocusSession& s) { return s.id == session.id; });
    setSessionHistory(std::move(history));
    saveHistory();
}

void FocusManager::clearHistory() {
    setSessionHistory({});
    saveHistory();
}

std::string FocusManager::presetName(const FocusSession& session) const {
    const std::string trimmed = trimmingWhitespaceAndNewlines(session.goal);
    if (!trimmed.empty()) {
        return trimmed;
    }
    if (session.startTime && m_platform.text) {
        return "Session " + m_platform.text->mediumDateShortTime(*session.startTime);
    }
    return "Saved Session";
}

// Completion notification

void FocusManager::requestNotificationPermission() {
    if (!m_platform.appInfo || !m_platform.appInfo->bundleIdentifier() ||
        !m_platform.notifications) {
        return;
    }
    Log* log = m_platform.log;
    m_platform.notifications->requestAuthorization(
        true, true, [log](bool granted, std::optional<std::string> error) {
            if (!log) {
                return;
            }
            if (error) {
                log->print("Notification permission error: " + *error);
            } else if (!granted) {
                log->print("Notification permission denied");
            }
        });
}

NotificationSound FocusManager::completionNotificationSound(bool chimeScheduled) const {
    if (!m_sessionDefaults ||
        !m_sessionDefaults->boolForKey(AppSettings::kSessionEndChimeEnabled)) {
        return NotificationSound::None;
    }
    // Silent only when the chime is really sounding at the same moment.
    return chimeScheduled ? NotificationSound::None : NotificationSound::Default;
}

void FocusManager::showCompletionNotification(const FocusSession& session, bool chimeScheduled) {
    if (!m_platform.appInfo || !m_platform.appInfo->bundleIdentifier() ||
        !m_platform.notifications) {
        return;
    }
    NotificationRequest request;
    request.identifier = session.id.uuidString();
    request.title = "Focus session complete";
    const std::string duration = formattedCompact(session.duration);
    request.body = session.goal.empty() ? "You focused for " + duration + "."
                                        : session.goal + " \u2014 " + duration + " of focus.";
    request.sound = completionNotificationSound(chimeScheduled);
    Log* log = m_platform.log;
    m_platform.notifications->add(request, [log](std::optional<std::string> error) {
        if (error && log) {
            log->print("Failed to deliver completion notification: " + *error);
        }
    });
}

} // namespace tolvin
