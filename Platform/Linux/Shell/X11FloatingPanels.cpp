#include "X11FloatingPanels.h"

#include "X11WindowHints.h"

#include <QWidget>

namespace tolvin {

void X11FloatingPanels::floatOnAllDesktops(std::uint64_t window) {
    keepOnAllDesktopsAndAbove(QWidget::find(static_cast<WId>(window)));
}

} // namespace tolvin
