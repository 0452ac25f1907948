#include "BridgeConnection.h"

#include "Platform/Log.h"

#include <QSocketNotifier>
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

BridgeConnection::BridgeConnection(int fd, Log* log, QObject* parent)
    : QObject(parent), m_fd(fd), m_log(log) {
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BridgeConnection::onReadable);
}

BridgeConnection::~BridgeConnection() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<int> BridgeConnection::browserPid() const {
    if (!m_session.hasHello()) {
        return std::nullopt;
    }
    return static_cast<int>(m_session.hello()->browserPid);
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
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            m_session.abandon();
            return {Result::Status::TimedOut, std::nullopt};
        }
        switch (readAvailable()) {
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

BridgeConnection::Intake BridgeConnection::readAvailable() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            if (!m_decoder.feed({buffer, static_cast<std::size_t>(n)})) {
                close("a message of " + std::to_string(m_decoder.rejectedLength()) +
                      " bytes is over the limit");
                return Intake::Broken;
            }
            continue;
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
            emit helloReceived();
            break;
        case bridge::BridgeSession::Outcome::Answer:
            return Result{Result::Status::Answer, std::move(received.message)};
        case bridge::BridgeSession::Outcome::Stale:
            break;
        case bridge::BridgeSession::Outcome::Rejected:
            if (m_log) {
                m_log->error(kLogCategory, "Ignored " + received.reason + " from a browser");
            }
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
    readAvailable();
    drain();
}

void BridgeConnection::close(const std::string& reason) {
    if (m_fd < 0) {
        return;
    }
    if (!reason.empty() && m_log) {
        m_log->error(kLogCategory, "Closed a browser connection: " + reason);
    }
    m_notifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    emit closed();
}

} // namespace tolvin
