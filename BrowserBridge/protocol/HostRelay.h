#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace tolvin::bridge {

// What the native-messaging host lets through, in each direction: only the
// shapes that direction carries, rewritten from the checked fields so nothing
// else passes.
class HostRelay {
public:
    // An answer of the extension, for the application.
    static std::optional<nlohmann::json> fromBrowser(const nlohmann::json& value);
    // A request of the application, for the extension.
    static std::optional<nlohmann::json> fromApplication(const nlohmann::json& value);
};

} // namespace tolvin::bridge
