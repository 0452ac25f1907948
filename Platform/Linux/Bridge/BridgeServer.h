#pragma once

#include "BrowserBridge/protocol/BridgeMessage.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace tolvin {

class BridgeConnection;
class Log;

// The application's end of the bridge: a Unix socket in a folder only we can
// enter, accepting native-messaging hosts of our own user only, a few at a
// time. A host is served once its hello passes the hello check.
class BridgeServer : public QObject {
    Q_OBJECT
public:
    // Why a host's hello is refused, or nothing when it is admitted.
    using HelloCheck =
        std::function<std::optional<std::string>(int peerPid, const bridge::BridgeMessage& hello)>;

    static constexpr std::size_t kMaxConnections = 16;
    static constexpr std::size_t kMaxPerBrowser = 4;
    // How long accepting pauses when the process is out of descriptors.
    static constexpr std::chrono::milliseconds kAcceptPause{1000};

    // Admits only our own host program started by the browser it names.
    explicit BridgeServer(Log* log, QObject* parent = nullptr);
    ~BridgeServer() override;

    // Creates the folder (0700) and listens at path, replacing a stale
    // socket. False, and logged, when it can't.
    bool listen(const std::string& path);
    bool isListening() const { return m_fd >= 0; }
    void setHelloCheck(HelloCheck check) { m_helloCheck = std::move(check); }

    // The open connections, oldest first.
    std::vector<BridgeConnection*> connections() const;

signals:
    // A host was admitted, or a connection closed.
    void connectionsChanged();

private:
    void acceptPending();
    void pauseAccepting(int error);
    void admit(BridgeConnection* connection);
    void forget(BridgeConnection* connection);
    void fail(const std::string& what);

    Log* m_log;
    int m_fd = -1;
    std::string m_path;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<BridgeConnection*> m_connections;
    HelloCheck m_helloCheck;
    // Refusals that could repeat without end are logged once until they stop.
    bool m_loggedFull = false;
    bool m_loggedPause = false;
};

} // namespace tolvin
