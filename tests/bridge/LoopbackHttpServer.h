#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace tolvin::testing {

// Serves one small page to every request on 127.0.0.1, from a thread (the
// application's calls block the test's thread).
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// One HTTP request to 127.0.0.1:port; the response body, or "" on failure.
std::string httpRequest(int port, const std::string& method, const std::string& target);

} // namespace tolvin::testing
