#pragma once

#include "Platform/LifetimeGuard.h"
#include "Platform/Observable.h"
#include "Platform/Platform.h"
#include "Platform/RunLoop.h"
#include "Platform/Workspace.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tolvin {

// Hides blocked applications while a session runs: on launch, on activation,
// and at each two-second check; shows the ones it hid again when unblocking,
// also those a previous process hid (they are stored).
class AppBlockerService {
public:
    explicit AppBlockerService(Platform& platform);
    virtual ~AppBlockerService();
    AppBlockerService(const AppBlockerService&) = delete;
    AppBlockerService& operator=(const AppBlockerService&) = delete;

    void blockApp(const std::string& name);
    void unblockAll();
    std::vector<std::string> getInstalledApplications() const;

    // Defaults key holding the identities of the applications this service
    // hid, so that a later process can show them again.
    static constexpr const char* kHiddenAppsKey = "appBlockerHiddenApps";

private:
    using AppSet =
        std::unordered_set<RunningApplicationPtr, RunningApplicationHash, RunningApplicationEqual>;

    void startMonitoring();
    void stopMonitoring();
    void applicationDidLaunchOrActivate(const RunningApplicationPtr& app);
    void checkFrontmostApplication();
    void hideApplication(const std::string& name);
    void hideApplication(const RunningApplicationPtr& app);
    void restoreAllApps();
    void showBlockedNotification(const std::string& name);
    bool isBlocked(const RunningApplication& app) const;

    std::string nfc(const std::string& text) const;
    void adoptHiddenApps();
    void storeHiddenApps();

    Platform& m_platform;
    std::unordered_set<std::string> blockedApps;
    TimerHandle monitorTimer;
    bool isMonitoring = false;
    AppSet hiddenApps;
    Subscription m_launchObservation;
    Subscription m_activateObservation;
    // Last: the check timer's block does nothing once the blocker is going.
    LifetimeGuard m_lifetime;
};

} // namespace tolvin
