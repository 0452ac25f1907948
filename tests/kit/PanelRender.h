#pragma once

#include <QImage>
#include <QWidget>

namespace tolvin::testing {

// The widget and its children rendered at a device pixel ratio over the
// panel colour.
QImage renderOverPanel(QWidget& widget, qreal dpr);

} // namespace tolvin::testing
