#pragma once

#include "FrontTab.h"
#include "TabTarget.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin::bridge {

// One message of the bridge, in any direction:
//   host -> application     hello {version, browser: {pid, exe}}
//   application -> browser  read {id}; redirect {id, tabs: [{windowId, tabId | tabIndex}]}
//   browser -> application  read {id, windows: [{windowId, tabId, tabIndex, url}]};
//                           redirect {id, errors: [text]}; error {id, message}
// fromJson() accepts only these shapes.
struct BridgeMessage {
    enum class Kind { Hello, Read, ReadAnswer, Redirect, RedirectAnswer, Error };

    Kind kind = Kind::Read;
    std::int64_t id = 0;
    // Hello
    int version = 0;
    std::int64_t browserPid = 0;
    std::string browserExecutable;
    // ReadAnswer
    std::vector<FrontTab> windows;
    // Redirect
    std::vector<TabTarget> tabs;
    // RedirectAnswer: one text per tab that could not be redirected.
    std::vector<std::string> errors;
    // Error
    std::string message;

    static BridgeMessage hello(std::int64_t pid, std::string executable);
    static BridgeMessage read(std::int64_t id);
    static BridgeMessage redirect(std::int64_t id, std::vector<TabTarget> tabs);

    bool isAnswer() const {
        return kind == Kind::ReadAnswer || kind == Kind::RedirectAnswer || kind == Kind::Error;
    }

    nlohmann::json toJson() const;
    // UTF-8 JSON text of toJson().
    std::string encode() const;

    // Nothing unless the value has one of the shapes above.
    static std::optional<BridgeMessage> fromJson(const nlohmann::json& value);
    // Parses the payload of one frame; nothing for invalid JSON or a wrong shape.
    static std::optional<BridgeMessage> decode(std::string_view payload);
    static std::optional<nlohmann::json> parseJson(std::string_view payload);
};

} // namespace tolvin::bridge
