#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tolvin {

// A tab named in a script: "tab id T of window id W" or "tab T of window id W".
// Values are integer or text literals.
struct TabReference {
    using Value = std::variant<std::int32_t, std::string>;
    bool byId = true;
    Value tab;
    Value window;
    friend bool operator==(const TabReference&, const TabReference&) = default;
};

} // namespace tolvin
