#pragma once

#include "Platform/Defaults.h"
#include "Platform/Testing/SimpleTextServices.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tolvin::testing {

inline Data bytes(const std::string& text) {
    return Data(text.begin(), text.end());
}
inline std::string text(const Data& data) {
    return std::string(data.begin(), data.end());
}
inline nlohmann::json parsed(const Data& data) {
    return nlohmann::json::parse(data);
}

// Composes the one decomposed sequence the tests use ("e" + U+0301 to "é").
class ComposingTextServices : public SimpleTextServices {
public:
    std::string nfc(const std::string& in) const override {
        std::string out = in;
        for (std::size_t at; (at = out.find("e\xCC\x81")) != std::string::npos;) {
            out.replace(at, 3, "\xC3\xA9");
        }
        return out;
    }
};

} // namespace tolvin::testing
