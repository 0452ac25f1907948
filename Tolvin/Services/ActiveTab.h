#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tolvin {

// The front tab of one browser window: a script reference to it and its address.
struct ActiveTab {
    std::string specifier;
    std::string url;
    friend bool operator==(const ActiveTab&, const ActiveTab&) = default;
};

struct ActiveTabHash {
    std::size_t operator()(const ActiveTab& tab) const noexcept {
        const std::size_t a = std::hash<std::string>()(tab.specifier);
        return a ^
               (std::hash<std::string>()(tab.url) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};

} // namespace tolvin
