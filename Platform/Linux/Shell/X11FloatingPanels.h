#pragma once

#include "Platform/FloatingPanels.h"

namespace tolvin {

// Keeps a panel of this process on every desktop and above normal windows
// through the window manager (EWMH). Does nothing when Qt does not run on X11.
class X11FloatingPanels : public FloatingPanels {
public:
    void floatOnAllDesktops(std::uint64_t window) override;
};

} // namespace tolvin
