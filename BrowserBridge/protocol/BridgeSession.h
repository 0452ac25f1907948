#pragma once

#include "BridgeMessage.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tolvin::bridge {

// The application's side of one connection, without its transport: it makes
// the requests, keeps the host's hello and matches answers to the request
// that waits for one.
class BridgeSession {
public:
    enum class Outcome {
        Hello,    // the host told which browser it serves
        Answer,   // the answer to the awaited request
        Stale,    // an answer to a request given up on
        Rejected, // anything else; reason() says why
    };
    struct Received {
        Outcome outcome = Outcome::Rejected;
        std::optional<BridgeMessage> message;
        std::string reason;
    };

    Received receive(const nlohmann::json& value);

    // The next request; its answer is awaited until it comes or abandon().
    nlohmann::json makeRead();
    nlohmann::json makeRedirect(std::vector<TabTarget> tabs);
    void abandon() { m_awaited.reset(); }
    bool isAwaiting() const { return m_awaited.has_value(); }

    bool hasHello() const { return m_hello.has_value(); }
    const std::optional<BridgeMessage>& hello() const { return m_hello; }

private:
    nlohmann::json start(BridgeMessage request);

    std::optional<BridgeMessage> m_hello;
    std::optional<BridgeMessage> m_awaited;
    std::int64_t m_lastId = 0;
};

} // namespace tolvin::bridge
