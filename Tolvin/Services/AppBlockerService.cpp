#include "AppBlockerService.h"

#include "BlockAlertPresenting.h"
#include "Platform/AppInfo.h"
#include "Platform/Application.h"
#include "Platform/ApplicationFolders.h"
#include "Platform/Defaults.h"
#include "Platform/TextServices.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tolvin {

namespace {
constexpr double kCheckInterval = 2.0;
constexpr std::string_view kAppSuffix = ".app";
} // namespace

AppBlockerService::AppBlockerService(Platform& platform) : m_platform(platform) {}

AppBlockerService::~AppBlockerService() {
    stopMonitoring();
}

void AppBlockerService::blockApp(const std::string& name) {
    blockedApps.insert(nfc(name));
    if (!isMonitoring) {
        startMonitoring();
    }
    hideApplication(name);
}

void AppBlockerService::unblockAll() {
    restoreAllApps();
    blockedApps.clear();
    stopMonitoring();
}

void AppBlockerService::startMonitoring() {
    if (isMonitoring) {
        return;
    }
    isMonitoring = true;
    adoptHiddenApps();
    if (m_platform.runLoop) {
        monitorTimer = m_platform.runLoop->scheduleRepeating(
            kCheckInterval, m_lifetime.guarded([this] { checkFrontmostApplication(); }));
    }
    if (m_platform.workspace) {
        auto handler = [this](RunningApplicationPtr app) { applicationDidLaunchOrActivate(app); };
        m_launchObservation = m_platform.workspace->observeDidLaunchApplication(handler);
        m_activateObservation = m_platform.workspace->observeDidActivateApplication(handler);
    }
}

void AppBlockerService::stopMonitoring() {
    isMonitoring = false;
    if (monitorTimer) {
        monitorTimer->invalidate();
        monitorTimer.reset();
    }
    m_launchObservation.reset();
    m_activateObservation.reset();
}

void AppBlockerService::applicationDidLaunchOrActivate(const RunningApplicationPtr& app) {
    if (!app) {
        return;
    }
    const auto name = app->localizedName();
    if (!name) {
        return;
    }
    if (isBlocked(*app)) {
        hideApplication(app);
        showBlockedNotification(*name);
    }
}

void AppBlockerService::checkFrontmostApplication() {
    if (m_platform.workspace) {
        applicationDidLaunchOrActivate(m_platform.workspace->frontmostApplication());
    }
}

void AppBlockerService::hideApplication(const std::string& name) {
    if (!m_platform.workspace) {
        return;
    }
    const std::string wanted = nfc(name);
    for (const auto& app : m_platform.workspace->runningApplications()) {
        if (!app) {
            continue;
        }
        const auto localized = app->localizedName();
        if (localized && nfc(*localized) == wanted && isBlocked(*app)) {
            hideApplication(app);
        }
    }
}

void AppBlockerService::hideApplication(const RunningApplicationPtr& app) {
    if (!app->isHidden()) {
        // Recorded and stored before it is hidden: a kill in between leaves a
        // record of an application that is not hidden, never a hidden one
        // that no later process knows to show.
        if (hiddenApps.insert(app).second) {
            storeHiddenApps();
            if (m_platform.defaults) {
                m_platform.defaults->synchronize();
            }
        }
        app->hide();
    }
    if (app->isActive() && m_platform.application) {
        m_platform.application->activate(true);
    }
}

void AppBlockerService::restoreAllApps() {
    // Also when the blocks are lifted before any were applied in this process.
    adoptHiddenApps();
    for (const auto& app : hiddenApps) {
        if (!app->isTerminated()) {
            app->unhide();
        }
    }
    hiddenApps.clear();
    if (m_platform.defaults && m_platform.defaults->hasStoredValue(kHiddenAppsKey)) {
        m_platform.defaults->remove(kHiddenAppsKey);
    }
}

void AppBlockerService::showBlockedNotification(const std::string& name) {
    if (!m_platform.runLoop) {
        return;
    }
    m_platform.runLoop->post([name] {
        if (BlockAlertPresenting* presenter = BlockAlertPresenting::shared()) {
            presenter->presentBlocked(name, BlockTarget::App);
        }
    });
}

bool AppBlockerService::isBlocked(const RunningApplication& app) const {
    const auto name = app.localizedName();
    if (!name || !blockedApps.contains(nfc(*name))) {
        return false;
    }
    const AppInfo* info = m_platform.appInfo;
    if (info && app.processIdentifier() == info->processIdentifier()) {
        return false;
    }
    const auto bundleId = app.bundleIdentifier();
    if (!bundleId) {
        return true;
    }
    const auto own = info ? info->bundleIdentifier() : std::nullopt;
    return !(own && *own == *bundleId);
}

std::vector<std::string> AppBlockerService::getInstalledApplications() const {
    std::vector<std::string> names;
    const ApplicationFolders* folders = m_platform.applicationFolders;
    if (!folders) {
        return names;
    }
    std::string home = folders->homeDirectoryForCurrentUser();
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    const std::string ownName = nfc(m_platform.appInfo ? m_platform.appInfo->processName() : "");
    for (const std::string& folder :
         {std::string("/Applications"), std::string("/System/Applications"),
          (home == "/" ? "" : home) + "/Applications"}) {
        const auto entries = folders->contentsOfDirectory(folder);
        if (!entries) {
            continue;
        }
        for (const std::string& entry : *entries) {
            std::string name = nfc(entry);
            if (!name.ends_with(kAppSuffix)) {
                continue;
            }
            // Only the bundle extension goes: "My.apple.app" is "My.apple".
            name.resize(name.size() - kAppSuffix.size());
            if (name != ownName) {
                names.push_back(std::move(name));
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string AppBlockerService::nfc(const std::string& text) const {
    return m_platform.text ? m_platform.text->nfc(text) : text;
}

void AppBlockerService::adoptHiddenApps() {
    // Applications hidden by an earlier process's session are ours to show
    // again; isHidden alone can't tell them from those the user hid.
    if (!m_platform.defaults || !m_platform.workspace) {
        return;
    }
    const auto stored = m_platform.defaults->stringForKey(kHiddenAppsKey);
    if (!stored) {
        return;
    }
    std::unordered_set<ApplicationIdentity, ApplicationIdentityHash> identities;
    const auto json = nlohmann::json::parse(*stored, nullptr, false);
    if (json.is_array()) {
        for (const auto& item : json) {
            if (item.is_object() && item.contains("pid") && item["pid"].is_number_integer() &&
                item.contains("startTime") && item["startTime"].is_number_unsigned()) {
                identities.insert({item["pid"].get<int>(), item["startTime"].get<std::uint64_t>()});
            }
        }
    }
    for (const auto& app : m_platform.workspace->runningApplications()) {
        if (app && !app->isTerminated() && identities.contains(app->identity())) {
            hiddenApps.insert(app);
        }
    }
    if (hiddenApps.empty()) {
        m_platform.defaults->remove(kHiddenAppsKey);
    } else {
        storeHiddenApps();
    }
}

void AppBlockerService::storeHiddenApps() {
    if (!m_platform.defaults) {
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& app : hiddenApps) {
        const ApplicationIdentity id = app->identity();
        list.push_back({{"pid", id.pid}, {"startTime", id.startTime}});
    }
    m_platform.defaults->set(kHiddenAppsKey, list.dump());
}

} // namespace tolvin
