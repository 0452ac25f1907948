#include "FakeHost.h"

#include "BrowserBridge/protocol/BridgeMessage.h"
#include "BrowserBridge/protocol/FrameDecoder.h"

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvin::testing {

FakeHost::FakeHost(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FakeHost::~FakeHost() {
    close();
}

void FakeHost::sendRaw(const std::string& bytes) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void FakeHost::send(const std::string& payload) {
    sendRaw(bridge::encodeFrame(payload, bridge::ByteOrder::Network));
}

void FakeHost::hello(int browserPid) {
    send(bridge::BridgeMessage::hello(browserPid, "/usr/lib/chromium/chromium").encode());
}

void FakeHost::serve(Answer answer) {
    m_thread = std::thread([this, answer = std::move(answer)] {
        bridge::FrameDecoder decoder(bridge::ByteOrder::Network);
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                std::lock_guard lock(m_mutex);
                m_closedByPeer = true;
                return;
            }
            decoder.feed({buffer, static_cast<std::size_t>(n)});
            while (auto payload = decoder.next()) {
                const auto request = nlohmann::json::parse(*payload);
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(request);
                }
                if (auto reply = answer(request)) {
                    send(*reply);
                }
            }
        }
    });
}

std::vector<nlohmann::json> FakeHost::requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool FakeHost::closedByPeer() {
    std::lock_guard lock(m_mutex);
    return m_closedByPeer;
}

void FakeHost::close() {
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace tolvin::testing
