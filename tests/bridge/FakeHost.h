#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvin::testing {

// A native-messaging host played by the test: connects to the application's
// socket and answers its requests from a thread (the application's calls
// block the test's thread).
class FakeHost {
public:
    // The payload to answer a request with, or nothing to stay silent.
    using Answer = std::function<std::optional<std::string>(const nlohmann::json& request)>;

    explicit FakeHost(const std::string& socketPath);
    ~FakeHost();

    bool isConnected() const { return m_fd >= 0; }
    void send(const std::string& payload);
    void sendRaw(const std::string& bytes);
    void hello(int browserPid);
    void serve(Answer answer);
    // The requests seen so far.
    std::vector<nlohmann::json> requests();
    // True once the application closed the connection.
    bool closedByPeer();
    void close();

private:
    int m_fd = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<nlohmann::json> m_requests;
    bool m_closedByPeer = false;
};

} // namespace tolvin::testing
