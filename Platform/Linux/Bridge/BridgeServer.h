#pragma once

#include <QObject>
#include <string>
#include <vector>

class QSocketNotifier;

namespace tolvin {

class BridgeConnection;
class Log;

// The application's end of the bridge: a Unix socket in a folder only we can
// enter, accepting native-messaging hosts of our own user only.
class BridgeServer : public QObject {
    Q_OBJECT
public:
    explicit BridgeServer(Log* log, QObject* parent = nullptr);
    ~BridgeServer() override;

    // Creates the folder (0700) and listens at path, replacing a stale
    // socket. False, and logged, when it can't.
    bool listen(const std::string& path);
    bool isListening() const { return m_fd >= 0; }

    // The open connections, oldest first.
    std::vector<BridgeConnection*> connections() const;

signals:
    // A host said hello, or a connection closed.
    void connectionsChanged();

private:
    void acceptPending();
    void forget(BridgeConnection* connection);
    void fail(const std::string& what);

    Log* m_log;
    int m_fd = -1;
    std::string m_path;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<BridgeConnection*> m_connections;
};

} // namespace tolvin
