#pragma once

#include <QRectF>

class QPainter;

namespace tolvin {

// The 1-point dark rule that separates panels, drawn over a view along one of
// its edges, inside its bounds.
class PanelRule {
public:
    enum class Edge { top, leading, bottom, trailing };

    PanelRule() = delete;
    static QRectF rect(const QRectF& bounds, Edge edge);
    static void paint(QPainter& painter, const QRectF& bounds, Edge edge);
};

} // namespace tolvin
