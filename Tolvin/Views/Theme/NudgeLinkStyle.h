#pragma once

#include <QColor>

namespace tolvin {

// A nudge button whose label is text in the medium face of `size`, in `color`.
struct NudgeLinkStyle {
    QColor color;
    qreal size;
};

} // namespace tolvin
