#include "HostRelay.h"

#include "BridgeMessage.h"

namespace tolvin::bridge {

std::optional<nlohmann::json> HostRelay::fromBrowser(const nlohmann::json& value) {
    const auto message = BridgeMessage::fromJson(value);
    if (!message || !message->isAnswer()) {
        return std::nullopt;
    }
    return message->toJson();
}

std::optional<nlohmann::json> HostRelay::fromApplication(const nlohmann::json& value) {
    const auto message = BridgeMessage::fromJson(value);
    if (!message || (message->kind != BridgeMessage::Kind::Read &&
                     message->kind != BridgeMessage::Kind::Redirect)) {
        return std::nullopt;
    }
    return message->toJson();
}

} // namespace tolvin::bridge
