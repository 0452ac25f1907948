#include "BridgeServer.h"

#include "BridgeConnection.h"
#include "Platform/Log.h"

#include <QSocketNotifier>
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

BridgeServer::BridgeServer(Log* log, QObject* parent) : QObject(parent), m_log(log) {}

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
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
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
        auto* connection = new BridgeConnection(fd, m_log);
        m_connections.push_back(connection);
        connect(connection, &BridgeConnection::helloReceived, this,
                &BridgeServer::connectionsChanged);
        connect(connection, &BridgeConnection::closed, this,
                [this, connection] { forget(connection); });
    }
}

void BridgeServer::forget(BridgeConnection* connection) {
    const auto it = std::find(m_connections.begin(), m_connections.end(), connection);
    if (it == m_connections.end()) {
        return;
    }
    m_connections.erase(it);
    // A script call may still be on its stack.
    connection->deleteLater();
    emit connectionsChanged();
}

} // namespace tolvin
