#include "HostLink.h"

#include "BrowserBridge/protocol/BridgeMessage.h"
#include "BrowserBridge/protocol/HostRelay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvin::bridge {

namespace {

// How often the host looks for the application while it is not running.
constexpr int kRetryMilliseconds = 1000;

void complain(const char* what) {
    std::fprintf(stderr, "tolvin-bridge-host: %s\n", what);
}

} // namespace

HostLink::HostLink(int browserIn, int browserOut, std::string socketPath, long browserPid,
                   std::string browserExecutable)
    : m_in(browserIn), m_out(browserOut), m_socketPath(std::move(socketPath)),
      m_browserPid(browserPid), m_browserExecutable(std::move(browserExecutable)) {}

bool HostLink::connectToApplication() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_socketPath.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    m_socket = fd;
    const std::string hello = encodeFrame(
        BridgeMessage::hello(m_browserPid, m_browserExecutable).encode(), ByteOrder::Network);
    if (!writeAll(m_socket, hello)) {
        ::close(m_socket);
        m_socket = -1;
        return false;
    }
    return true;
}

bool HostLink::writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

HostLink::Step HostLink::readBrowser() {
    char buffer[65536];
    const ssize_t n = ::read(m_in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
        return Step::Continue;
    }
    if (n <= 0) {
        return Step::Done;
    }
    if (!m_fromBrowser.feed({buffer, static_cast<std::size_t>(n)})) {
        complain("the browser sent an empty message or one over the size limit");
        return Step::Failed;
    }
    while (auto payload = m_fromBrowser.next()) {
        const auto value = BridgeMessage::parseJson(*payload);
        const auto checked = value ? HostRelay::fromBrowser(*value) : std::nullopt;
        if (!checked) {
            complain("dropped a browser message of unexpected shape");
            continue;
        }
        // Until the application is there, nobody waits for an answer.
        if (m_socket >= 0 &&
            !writeAll(m_socket, encodeFrame(checked->dump(), ByteOrder::Network))) {
            return Step::Done;
        }
    }
    return Step::Continue;
}

HostLink::Step HostLink::readApplication() {
    char buffer[65536];
    const ssize_t n = ::read(m_socket, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
        return Step::Continue;
    }
    if (n <= 0) {
        return Step::Done;
    }
    if (!m_fromApplication.feed({buffer, static_cast<std::size_t>(n)})) {
        complain("the application sent an empty message or one over the size limit");
        return Step::Failed;
    }
    while (auto payload = m_fromApplication.next()) {
        const auto value = BridgeMessage::parseJson(*payload);
        const auto checked = value ? HostRelay::fromApplication(*value) : std::nullopt;
        if (!checked) {
            complain("dropped an application message of unexpected shape");
            continue;
        }
        if (!writeAll(m_out, encodeFrame(checked->dump(), ByteOrder::Native))) {
            return Step::Done;
        }
    }
    return Step::Continue;
}

int HostLink::run() {
    for (;;) {
        if (m_socket < 0 && connectToApplication()) {
            continue;
        }
        pollfd fds[2] = {{m_in, POLLIN, 0}, {m_socket, POLLIN, 0}};
        const nfds_t count = m_socket >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, m_socket >= 0 ? -1 : kRetryMilliseconds);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            complain("poll failed");
            return 1;
        }
        if (fds[0].revents != 0) {
            const Step step = readBrowser();
            if (step != Step::Continue) {
                return step == Step::Done ? 0 : 1;
            }
        }
        if (count == 2 && fds[1].revents != 0) {
            const Step step = readApplication();
            if (step != Step::Continue) {
                // The extension connects again, and its new host waits for
                // the application to come back.
                return step == Step::Done ? 0 : 1;
            }
        }
    }
}

} // namespace tolvin::bridge
