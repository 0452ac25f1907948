#include "BridgeConnection.h"

#include "Platform/Log.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolvin {

namespace {

constexpr const char* kLogCategory = "BrowserBridge";

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

BridgeConnection::BridgeConnection(int fd, int peerPid, Log* log, QObject* parent)
    : QObject(parent), m_fd(fd), m_peerPid(peerPid), m_log(log) {
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BridgeConnection::onReadable);
    m_helloTimer = new QTimer(this);
    m_helloTimer->setSingleShot(true);
    connect(m_helloTimer, &QTimer::timeout, this, [this] {
        // A hello already waiting came in time, however late a busy loop looks at it.
        onReadable();
        if (!isOpen() || m_session.hasHello()) {
            return;
        }
        close("no hello within " +
              std::to_string(
                  std::chrono::duration_cast<std::chrono::seconds>(kHelloDeadline).count()) +
              " s");
    });
    m_helloTimer->start(kHelloDeadline);
}

BridgeConnection::~BridgeConnection() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<int> BridgeConnection::browserPid() const {
    if (!m_admitted || !m_session.hasHello()) {
        return std::nullopt;
    }
    return static_cast<int>(m_session.hello()->browserPid);
}

void BridgeConnection::refuse(const std::string& reason) {
    if (!isOpen()) {
        return;
    }
    if (m_log) {
        m_log->error(kLogCategory, "Refused a browser connection from process " +
                                       std::to_string(m_peerPid) + ": " + reason);
    }
    close({});
}

BridgeConnection::Result BridgeConnection::read(std::chrono::milliseconds timeout) {
    if (!isOpen()) {
        return {};
    }
    return call(m_session.makeRead(), timeout);
}

BridgeConnection::Result BridgeConnection::redirect(std::vector<bridge::TabTarget> tabs,
                                                    std::chrono::milliseconds timeout) {
    if (!isOpen()) {
        return {};
    }
    return call(m_session.makeRedirect(std::move(tabs)), timeout);
}

BridgeConnection::Result BridgeConnection::call(const nlohmann::json& request,
                                                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string frame =
        bridge::encodeFrame(request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            bridge::ByteOrder::Network);
    if (!send(frame, deadline)) {
        m_session.abandon();
        return {isOpen() ? Result::Status::TimedOut : Result::Status::Lost, std::nullopt};
    }
    for (;;) {
        if (auto result = drain()) {
            return *result;
        }
        if (!isOpen()) {
            return {Result::Status::Lost, std::nullopt};
        }
        // A peer that keeps the socket full still gets its answer's deadline.
        const int wait = millisecondsUntil(deadline);
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = wait > 0 ? ::poll(&pfd, 1, wait) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            m_session.abandon();
            return {Result::Status::TimedOut, std::nullopt};
        }
        switch (readSome()) {
        case Intake::Open:
            break;
        case Intake::Closed:
            if (auto result = drain()) {
                return *result;
            }
            m_session.abandon();
            return {Result::Status::Lost, std::nullopt};
        case Intake::Broken:
            m_session.abandon();
            return {Result::Status::Malformed, std::nullopt};
        }
    }
}

bool BridgeConnection::send(const std::string& frame,
                            std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < frame.size() && isOpen()) {
        const ssize_t n =
            ::send(m_fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{m_fd, POLLOUT, 0};
            if (::poll(&pfd, 1, millisecondsUntil(deadline)) <= 0) {
                return false;
            }
            continue;
        }
        close("the socket failed");
        return false;
    }
    return done == frame.size();
}

BridgeConnection::Intake BridgeConnection::readSome() {
    char buffer[kReadBudget];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            if (!m_decoder.feed({buffer, static_cast<std::size_t>(n)})) {
                const std::uint32_t length = m_decoder.rejectedLength();
                close(length == 0
                          ? std::string("an empty message")
                          : "a message of " + std::to_string(length) + " bytes is over the limit");
                return Intake::Broken;
            }
            return Intake::Open;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Intake::Open;
        }
        // Frames completed before the end are still handled by the caller.
        close(n == 0 ? std::string() : "the socket failed");
        return Intake::Closed;
    }
}

void BridgeConnection::logRejected(const std::string& reason) {
    if (m_log && m_loggedRejections.insert(reason).second) {
        m_log->error(kLogCategory, "Ignored " + reason + " from a browser (process " +
                                       std::to_string(m_peerPid) + ")");
    }
}

std::optional<BridgeConnection::Result> BridgeConnection::drain() {
    while (auto payload = m_decoder.next()) {
        const auto value = bridge::BridgeMessage::parseJson(*payload);
        const bool awaiting = m_session.isAwaiting();
        auto received =
            value ? m_session.receive(*value)
                  : bridge::BridgeSession::Received{bridge::BridgeSession::Outcome::Rejected,
                                                    std::nullopt, "a message that is not JSON"};
        switch (received.outcome) {
        case bridge::BridgeSession::Outcome::Hello:
            m_helloTimer->stop();
            emit helloReceived();
            if (!isOpen()) {
                return std::nullopt;
            }
            break;
        case bridge::BridgeSession::Outcome::Answer:
            return Result{Result::Status::Answer, std::move(received.message)};
        case bridge::BridgeSession::Outcome::Stale:
            break;
        case bridge::BridgeSession::Outcome::Rejected:
            logRejected(received.reason);
            if (awaiting) {
                m_session.abandon();
                return Result{Result::Status::Malformed, std::nullopt};
            }
            break;
        }
    }
    return std::nullopt;
}

void BridgeConnection::onReadable() {
    if (!isOpen()) {
        return;
    }
    // Whatever is left makes the socket readable again after other events.
    readSome();
    drain();
}

void BridgeConnection::close(const std::string& reason) {
    if (m_fd < 0) {
        return;
    }
    if (!reason.empty() && m_log) {
        m_log->error(kLogCategory, "Closed a browser connection from process " +
                                       std::to_string(m_peerPid) + ": " + reason);
    }
    m_notifier->setEnabled(false);
    m_helloTimer->stop();
    ::close(m_fd);
    m_fd = -1;
    emit closed();
}

} // namespace tolvin
