#include "BrowserBridge.h"

#include "BridgeConnection.h"
#include "BridgeServer.h"
#include "BrowserBridge/protocol/BridgeProtocol.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/Workspace.h"

#include <map>

namespace tolvin {

namespace {

// Apple Event error numbers, as scripts of browsers report them.
constexpr std::int64_t kNotRunning = -600;
constexpr std::int64_t kConnectionInvalid = -609;
constexpr std::int64_t kCorruptData = -1702;
constexpr std::int64_t kTimedOut = -1712;
constexpr std::int64_t kNoSuchObject = -1728;
constexpr std::int64_t kEventFailed = -10000;

void setError(ScriptErrorDictionary* error, const std::string& bundleId, std::int64_t number,
              const std::string& brief) {
    if (!error) {
        return;
    }
    *error = {{kScriptErrorMessage, bundleId + " got an error: " + brief},
              {kScriptErrorBriefMessage, brief},
              {kScriptErrorNumber, number},
              {kScriptErrorAppName, bundleId}};
}

std::string written(const TabReference::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    std::string out = "\"";
    for (char c : std::get<std::string>(value)) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

bool failed(const BridgeConnection::Result& result, const std::string& bundleId,
            ScriptErrorDictionary* error) {
    using Status = BridgeConnection::Result::Status;
    switch (result.status) {
    case Status::TimedOut:
        setError(error, bundleId, kTimedOut, "AppleEvent timed out.");
        return true;
    case Status::Lost:
        setError(error, bundleId, kConnectionInvalid, "Connection is invalid.");
        return true;
    case Status::Malformed:
        setError(error, bundleId, kCorruptData, "The browser's answer could not be read.");
        return true;
    case Status::Answer:
        break;
    }
    if (result.answer->kind == bridge::BridgeMessage::Kind::Error) {
        setError(error, bundleId, kEventFailed, result.answer->message);
        return true;
    }
    return false;
}

// The browser runs, but our extension in it has not reached us.
void setNotConnected(ScriptErrorDictionary* error, const std::string& bundleId) {
    setError(error, bundleId, kConnectionInvalid,
             "The Tolvin Bridge extension is not connected in this browser.");
}

EventDescriptor valueOrMissing(const std::optional<std::int32_t>& value) {
    return value ? EventDescriptor::int32(*value) : EventDescriptor::missingValue();
}

} // namespace

BrowserBridge::BrowserBridge(Platform& platform, std::chrono::milliseconds deadline)
    : m_platform(platform), m_deadline(deadline),
      m_server(std::make_unique<BridgeServer>(platform.log)) {}

BrowserBridge::~BrowserBridge() = default;

bool BrowserBridge::listen() {
    const auto path = bridge::socketPath();
    if (!path) {
        if (m_platform.log) {
            m_platform.log->error("BrowserBridge",
                                  "Listening for browsers failed: XDG_RUNTIME_DIR is not set");
        }
        return false;
    }
    return listen(*path);
}

bool BrowserBridge::listen(const std::string& path) {
    return m_server->listen(path);
}

std::vector<BrowserBridge::Instance>
BrowserBridge::instancesFor(const std::string& bundleId) const {
    std::vector<Instance> found;
    if (!m_platform.workspace) {
        return found;
    }
    const auto applications = m_platform.workspace->runningApplications();
    for (BridgeConnection* connection : m_server->connections()) {
        const auto pid = connection->browserPid();
        if (!pid) {
            continue;
        }
        for (const auto& app : applications) {
            if (app && app->processIdentifier() == *pid && !app->isTerminated() &&
                app->bundleIdentifier() == bundleId) {
                found.push_back({connection, app->identity()});
                break;
            }
        }
    }
    return found;
}

bool BrowserBridge::isRunning(const std::string& bundleId) const {
    return !instancesFor(bundleId).empty();
}

bool BrowserBridge::workspaceRuns(const std::string& bundleId) const {
    if (!m_platform.workspace) {
        return false;
    }
    for (const auto& app : m_platform.workspace->runningApplications()) {
        if (app && !app->isTerminated() && app->bundleIdentifier() == bundleId) {
            return true;
        }
    }
    return false;
}

std::optional<EventDescriptor> BrowserBridge::readFrontTabs(const std::string& bundleId,
                                                            bool tabsById,
                                                            ScriptErrorDictionary* error) {
    EventDescriptor windows = EventDescriptor::list();
    EventDescriptor tabs = EventDescriptor::list();
    EventDescriptor urls = EventDescriptor::list();
    const auto instances = instancesFor(bundleId);
    if (instances.empty()) {
        if (workspaceRuns(bundleId)) {
            setNotConnected(error, bundleId);
            return std::nullopt;
        }
        return EventDescriptor::list();
    }
    for (const Instance& instance : instances) {
        const auto result = instance.connection->read(m_deadline);
        if (failed(result, bundleId, error)) {
            return std::nullopt;
        }
        std::set<std::int32_t> seen;
        for (const bridge::FrontTab& front : result.answer->windows) {
            seen.insert(front.windowId);
            windows.append(
                EventDescriptor::int32(m_windowIds.scriptId(instance.browser, front.windowId)));
            tabs.append(valueOrMissing(tabsById ? front.tabId : front.tabIndex));
            urls.append(front.url ? EventDescriptor::text(*front.url)
                                  : EventDescriptor::missingValue());
        }
        m_windowIds.keepOnly(instance.browser, seen);
    }
    return EventDescriptor::list({std::move(windows), std::move(tabs), std::move(urls)});
}

bool BrowserBridge::redirect(const std::string& bundleId, const std::vector<TabReference>& tabs,
                             ScriptErrorDictionary* error) {
    const auto instances = instancesFor(bundleId);
    if (instances.empty()) {
        if (workspaceRuns(bundleId)) {
            setNotConnected(error, bundleId);
        } else {
            setError(error, bundleId, kNotRunning, "Application isn't running.");
        }
        return false;
    }
    // Every tab that can be reached is redirected, even when another can't.
    bool ok = true;
    auto fail = [&](std::int64_t number, const std::string& brief) {
        if (ok) {
            setError(error, bundleId, number, brief);
        }
        ok = false;
    };
    std::map<std::size_t, std::vector<bridge::TabTarget>> byInstance;
    for (const TabReference& tab : tabs) {
        const std::string name = (tab.byId ? "tab id " : "tab ") + written(tab.tab) +
                                 " of window id " + written(tab.window);
        const auto* windowId = std::get_if<std::int32_t>(&tab.window);
        const auto* tabValue = std::get_if<std::int32_t>(&tab.tab);
        const auto owner = windowId ? m_windowIds.owner(*windowId) : std::nullopt;
        std::size_t index = instances.size();
        for (std::size_t i = 0; owner && i < instances.size(); ++i) {
            if (instances[i].browser == owner->browser) {
                index = i;
            }
        }
        if (index == instances.size() || !tabValue || (!tab.byId && *tabValue < 1)) {
            fail(kNoSuchObject, "Can't get " + name + ".");
            continue;
        }
        bridge::TabTarget target;
        target.windowId = owner->windowId;
        if (tab.byId) {
            target.tabId = *tabValue;
        } else {
            target.tabIndex = *tabValue;
        }
        byInstance[index].push_back(target);
    }
    for (auto& [index, targets] : byInstance) {
        const auto result = instances[index].connection->redirect(std::move(targets), m_deadline);
        ScriptErrorDictionary failure;
        if (failed(result, bundleId, &failure)) {
            if (ok && error) {
                *error = std::move(failure);
            }
            ok = false;
        } else if (!result.answer->errors.empty()) {
            fail(kNoSuchObject, result.answer->errors.front());
        }
    }
    return ok;
}

} // namespace tolvin
