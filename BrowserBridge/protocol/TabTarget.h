#pragma once

#include <cstdint>
#include <optional>

namespace tolvin::bridge {

// A tab to redirect: by its id, or by its 1-based position, in one window.
struct TabTarget {
    std::int32_t windowId = 0;
    std::optional<std::int32_t> tabId;
    std::optional<std::int32_t> tabIndex;
    friend bool operator==(const TabTarget&, const TabTarget&) = default;
};

} // namespace tolvin::bridge
