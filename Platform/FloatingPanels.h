#pragma once

#include <cstdint>

namespace tolvin {

// Keeps a panel in view: above normal windows, on every desktop and beside
// full-screen windows.
class FloatingPanels {
public:
    virtual ~FloatingPanels() = default;
    // `window` is the panel's native window id, shown or about to be.
    virtual void floatOnAllDesktops(std::uint64_t window) = 0;
};

} // namespace tolvin
