#include "AppleScript.h"

namespace tolvin {

std::string describe(const ScriptErrorDictionary& dictionary) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        out += first ? "" : " ";
        first = false;
        out += key;
        out += " = ";
        if (const auto* text = std::get_if<std::string>(&value)) {
            out += '"';
            for (char c : *text) {
                if (c == '"' || c == '\\') {
                    out += '\\';
                }
                out += c;
            }
            out += '"';
        } else {
            out += std::to_string(std::get<std::int64_t>(value));
        }
        out += ";";
    }
    out += "}";
    return out;
}

} // namespace tolvin
