#include "BridgeServer.h"

#include "BridgeConnection.h"
#include "BridgePeerCheck.h"
#include "Platform/Log.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvin {

namespace {

constexpr const char* kLogCategory = "BrowserBridge";
// Connections taken per readiness before other events run.
constexpr int kAcceptsPerReadiness = 8;

// A folder of our own that nobody else can enter; made if missing.
bool ensurePrivateFolder(const std::string& folder, std::string* reason) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *reason = "it is not a folder of our own";
        return false;
    }
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

BridgeServer::BridgeServer(Log* log, QObject* parent)
    : QObject(parent), m_log(log),
      // The host programs are looked up at each hello: one built or installed
      // after the start counts too.
      m_helloCheck([](int peerPid, const bridge::BridgeMessage& hello) {
          return BridgePeerCheck::forThisProgram().refusal(peerPid, hello.browserPid);
      }) {}

BridgeServer::~BridgeServer() {
    for (BridgeConnection* connection : m_connections) {
        delete connection;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
}

void BridgeServer::fail(const std::string& what) {
    if (m_log) {
        m_log->error(kLogCategory, "Listening for browsers at " + m_path + " failed: " + what);
    }
}

bool BridgeServer::listen(const std::string& path) {
    m_path = path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        fail("the path is too long");
        return false;
    }
    std::string reason;
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!ensurePrivateFolder(folder, &reason)) {
        fail(reason);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        fail(std::strerror(errno));
        return false;
    }
    // One application per user: a socket left here belongs to a process that ended.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        fail(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BridgeServer::acceptPending);
    return true;
}

std::vector<BridgeConnection*> BridgeServer::connections() const {
    std::vector<BridgeConnection*> open;
    for (BridgeConnection* connection : m_connections) {
        if (connection->isOpen()) {
            open.push_back(connection);
        }
    }
    return open;
}

void BridgeServer::acceptPending() {
    for (int taken = 0; taken < kAcceptsPerReadiness; ++taken) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection stays queued; the socket would be readable at once again.
                pauseAccepting(errno);
            }
            return;
        }
        m_loggedPause = false;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            if (m_log) {
                m_log->error(kLogCategory, "Refused a browser connection from user " +
                                               std::to_string(peer.uid) + " (process " +
                                               std::to_string(peer.pid) + ")");
            }
            ::close(fd);
            continue;
        }
        if (m_connections.size() >= kMaxConnections) {
            if (m_log && !m_loggedFull) {
                m_log->error(kLogCategory, "Refused a browser connection from process " +
                                               std::to_string(peer.pid) + ": " +
                                               std::to_string(kMaxConnections) +
                                               " connections are open; refusing more until "
                                               "one closes");
            }
            m_loggedFull = true;
            ::close(fd);
            continue;
        }
        auto* connection = new BridgeConnection(fd, static_cast<int>(peer.pid), m_log);
        m_connections.push_back(connection);
        connect(connection, &BridgeConnection::helloReceived, this,
                [this, connection] { admit(connection); });
        connect(connection, &BridgeConnection::closed, this,
                [this, connection] { forget(connection); });
    }
}

void BridgeServer::pauseAccepting(int error) {
    if (m_log && !m_loggedPause) {
        m_log->error(kLogCategory, std::string("Accepting a browser connection failed: ") +
                                       std::strerror(error) + "; trying again in " +
                                       std::to_string(kAcceptPause.count()) + " ms");
    }
    m_loggedPause = true;
    m_notifier->setEnabled(false);
    QTimer::singleShot(kAcceptPause, this, [this] { m_notifier->setEnabled(true); });
}

void BridgeServer::admit(BridgeConnection* connection) {
    if (!connection->isOpen() || !connection->hello()) {
        return;
    }
    const std::int64_t browser = connection->hello()->browserPid;
    if (m_helloCheck) {
        if (auto reason = m_helloCheck(connection->peerPid(), *connection->hello())) {
            connection->refuse(*reason);
            return;
        }
    }
    std::size_t sameBrowser = 0;
    for (BridgeConnection* other : m_connections) {
        sameBrowser += other->isOpen() && other->browserPid() == browser;
    }
    if (sameBrowser >= kMaxPerBrowser) {
        connection->refuse("browser process " + std::to_string(browser) + " has " +
                           std::to_string(kMaxPerBrowser) + " connections already");
        return;
    }
    connection->admit();
    emit connectionsChanged();
}

void BridgeServer::forget(BridgeConnection* connection) {
    const auto it = std::find(m_connections.begin(), m_connections.end(), connection);
    if (it == m_connections.end()) {
        return;
    }
    m_connections.erase(it);
    if (m_connections.size() < kMaxConnections) {
        m_loggedFull = false;
    }
    // A script call may still be on its stack.
    connection->deleteLater();
    emit connectionsChanged();
}

} // namespace tolvin
