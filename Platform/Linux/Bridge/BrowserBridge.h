#pragma once

#include "BrowserWindowIds.h"
#include "Platform/AppleScript.h"
#include "Platform/EventDescriptor.h"
#include "TabReference.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

class BridgeConnection;
class BridgeServer;
struct Platform;

// What the scripts reach: the connected browser instances that answer for a
// bundle identifier. A connection's browser is the running application of the
// process that started its host.
class BrowserBridge {
public:
    // How long a script call waits for a browser's answer.
    static constexpr std::chrono::milliseconds kAnswerDeadline{300};

    explicit BrowserBridge(Platform& platform,
                           std::chrono::milliseconds deadline = kAnswerDeadline);
    ~BrowserBridge();
    BrowserBridge(const BrowserBridge&) = delete;
    BrowserBridge& operator=(const BrowserBridge&) = delete;

    // Listens at the runtime folder's socket (or at path); false and logged when it can't.
    bool listen();
    bool listen(const std::string& path);
    BridgeServer& server() { return *m_server; }

    bool isRunning(const std::string& bundleId) const;
    // The three lists (window ids, front tabs' ids or positions, URLs); an
    // empty list when no browser of bundleId runs, an error when one runs but
    // none of its instances is connected.
    std::optional<EventDescriptor> readFrontTabs(const std::string& bundleId, bool tabsById,
                                                 ScriptErrorDictionary* error);
    // Points each tab at "about:blank" through the instance owning its window.
    bool redirect(const std::string& bundleId, const std::vector<TabReference>& tabs,
                  ScriptErrorDictionary* error);

private:
    struct Instance {
        BridgeConnection* connection;
        ApplicationIdentity browser;
    };
    std::vector<Instance> instancesFor(const std::string& bundleId) const;
    // The workspace sees a browser of bundleId running, connected or not.
    bool workspaceRuns(const std::string& bundleId) const;

    Platform& m_platform;
    std::chrono::milliseconds m_deadline;
    std::unique_ptr<BridgeServer> m_server;
    BrowserWindowIds m_windowIds;
};

} // namespace tolvin
