#pragma once

#include "BrowserBridge/protocol/BridgeSession.h"
#include "BrowserBridge/protocol/FrameDecoder.h"

#include <QObject>
#include <chrono>
#include <optional>
#include <set>
#include <string>

class QSocketNotifier;
class QTimer;

namespace tolvin {

class Log;

// One native-messaging host (so one browser instance) connected to the
// application. Traffic that arrives between calls is read on the event loop,
// a bounded amount per readiness; a call waits for its answer on the socket
// itself, with a deadline, so no other event is handled meanwhile. The host
// must say hello within kHelloDeadline, and the server admits or refuses it.
class BridgeConnection : public QObject {
    Q_OBJECT
public:
    struct Result {
        enum class Status { Answer, TimedOut, Lost, Malformed };
        Status status = Status::Lost;
        std::optional<bridge::BridgeMessage> answer;
    };

    static constexpr std::chrono::milliseconds kHelloDeadline{5000};
    // The most bytes taken from the socket before the event loop runs again.
    static constexpr std::size_t kReadBudget = 64 * 1024;

    // Takes ownership of the connected, non-blocking socket of process peerPid.
    BridgeConnection(int fd, int peerPid, Log* log, QObject* parent = nullptr);
    ~BridgeConnection() override;

    bool isOpen() const { return m_fd >= 0; }
    int peerPid() const { return m_peerPid; }
    // The host's hello, once it came.
    const std::optional<bridge::BridgeMessage>& hello() const { return m_session.hello(); }
    // The browser's process, once its hello was admitted.
    std::optional<int> browserPid() const;

    void admit() { m_admitted = true; }
    // Logs why and closes.
    void refuse(const std::string& reason);

    Result read(std::chrono::milliseconds timeout);
    Result redirect(std::vector<bridge::TabTarget> tabs, std::chrono::milliseconds timeout);

signals:
    // The server admits or refuses the host now.
    void helloReceived();
    void closed();

private:
    enum class Intake { Open, Closed, Broken };

    Result call(const nlohmann::json& request, std::chrono::milliseconds timeout);
    bool send(const std::string& frame, std::chrono::steady_clock::time_point deadline);
    // Reads at most kReadBudget bytes of what the socket holds.
    Intake readSome();
    // Handles the frames received; returns the awaited answer's outcome when one came.
    std::optional<Result> drain();
    void onReadable();
    void close(const std::string& reason);
    // Each kind of refused message is logged once per connection.
    void logRejected(const std::string& reason);

    int m_fd;
    int m_peerPid;
    Log* m_log;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_helloTimer = nullptr;
    bridge::FrameDecoder m_decoder{bridge::ByteOrder::Network};
    bridge::BridgeSession m_session;
    bool m_admitted = false;
    std::set<std::string> m_loggedRejections;
};

} // namespace tolvin
