#pragma once

class QWidget;

namespace tolvin {

// Asks the window manager to keep a mapped window on every desktop and above
// normal windows (EWMH). Does nothing when Qt does not run on X11.
void keepOnAllDesktopsAndAbove(QWidget* window);

} // namespace tolvin
