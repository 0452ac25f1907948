#include "BridgeSession.h"

#include <limits>

namespace tolvin::bridge {

namespace {

bool answers(const BridgeMessage& answer, const BridgeMessage& request) {
    if (answer.kind == BridgeMessage::Kind::Error) {
        return true;
    }
    return (request.kind == BridgeMessage::Kind::Read &&
            answer.kind == BridgeMessage::Kind::ReadAnswer) ||
           (request.kind == BridgeMessage::Kind::Redirect &&
            answer.kind == BridgeMessage::Kind::RedirectAnswer);
}

} // namespace

BridgeSession::Received BridgeSession::receive(const nlohmann::json& value) {
    auto message = BridgeMessage::fromJson(value);
    if (!message) {
        return {Outcome::Rejected, std::nullopt, "a message of unexpected shape"};
    }
    if (message->kind == BridgeMessage::Kind::Hello) {
        if (m_hello) {
            return {Outcome::Rejected, std::nullopt, "a second hello"};
        }
        m_hello = *message;
        return {Outcome::Hello, std::move(message), {}};
    }
    if (!m_hello) {
        return {Outcome::Rejected, std::nullopt, "a message before the hello"};
    }
    if (!message->isAnswer()) {
        return {Outcome::Rejected, std::nullopt, "a request from the browser"};
    }
    if (!m_awaited || m_awaited->id != message->id) {
        return {Outcome::Stale, std::move(message), {}};
    }
    if (!answers(*message, *m_awaited)) {
        return {Outcome::Rejected, std::nullopt, "an answer of the wrong kind"};
    }
    m_awaited.reset();
    return {Outcome::Answer, std::move(message), {}};
}

nlohmann::json BridgeSession::start(BridgeMessage request) {
    m_lastId = m_lastId == std::numeric_limits<std::int32_t>::max() ? 1 : m_lastId + 1;
    request.id = m_lastId;
    nlohmann::json value = request.toJson();
    m_awaited = std::move(request);
    return value;
}

nlohmann::json BridgeSession::makeRead() {
    return start(BridgeMessage::read(0));
}

nlohmann::json BridgeSession::makeRedirect(std::vector<TabTarget> tabs) {
    return start(BridgeMessage::redirect(0, std::move(tabs)));
}

} // namespace tolvin::bridge
