#pragma once

#include "BrowserBridge/protocol/BridgeSession.h"
#include "BrowserBridge/protocol/FrameDecoder.h"

#include <QObject>
#include <chrono>
#include <optional>
#include <string>

class QSocketNotifier;

namespace tolvin {

class Log;

// One native-messaging host (so one browser instance) connected to the
// application. Traffic that arrives between calls is read on the event loop;
// a call waits for its answer on the socket itself, with a deadline, so no
// other event is handled meanwhile.
class BridgeConnection : public QObject {
    Q_OBJECT
public:
    struct Result {
        enum class Status { Answer, TimedOut, Lost, Malformed };
        Status status = Status::Lost;
        std::optional<bridge::BridgeMessage> answer;
    };

    // Takes ownership of the connected, non-blocking socket.
    BridgeConnection(int fd, Log* log, QObject* parent = nullptr);
    ~BridgeConnection() override;

    bool isOpen() const { return m_fd >= 0; }
    // The browser's process, once the host said hello.
    std::optional<int> browserPid() const;

    Result read(std::chrono::milliseconds timeout);
    Result redirect(std::vector<bridge::TabTarget> tabs, std::chrono::milliseconds timeout);

signals:
    void helloReceived();
    void closed();

private:
    enum class Intake { Open, Closed, Broken };

    Result call(const nlohmann::json& request, std::chrono::milliseconds timeout);
    bool send(const std::string& frame, std::chrono::steady_clock::time_point deadline);
    // Reads what the socket holds now.
    Intake readAvailable();
    // Handles queued frames; returns the awaited answer's outcome when one came.
    std::optional<Result> drain();
    void onReadable();
    void close(const std::string& reason);

    int m_fd;
    Log* m_log;
    QSocketNotifier* m_notifier = nullptr;
    bridge::FrameDecoder m_decoder{bridge::ByteOrder::Network};
    bridge::BridgeSession m_session;
};

} // namespace tolvin
