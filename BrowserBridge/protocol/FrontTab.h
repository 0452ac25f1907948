#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvin::bridge {

// One browser window and its front tab, as the extension reports it. A window
// without a front tab (or whose address is unknown) has the missing parts empty.
struct FrontTab {
    std::int32_t windowId = 0;
    std::optional<std::int32_t> tabId;
    // 1-based position of the tab in its window.
    std::optional<std::int32_t> tabIndex;
    std::optional<std::string> url;
    friend bool operator==(const FrontTab&, const FrontTab&) = default;
};

} // namespace tolvin::bridge
