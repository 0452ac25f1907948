#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <optional>
#include <vector>

class QPainter;

namespace tolvin {

// Shapes and fills the kit draws with.
class Shapes {
public:
    // A rounded rectangle with continuous (squircle) corners: each corner
    // curve starts 1.528 × radius from the corner. Where the sides are too
    // short for that, it falls back to circular corners.
    static QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

    // A stroke drawn inside the shape's edge.
    static void innerStroke(QPainter& painter, const QPainterPath& shape, qreal width,
                            const QColor& color);

    // A top-to-bottom gradient of `colors` over `rect`; with `stops` the pairs
    // (colour, location) up to the shorter of the two, else evenly spaced.
    static QLinearGradient verticalGradient(const QRectF& rect, const std::vector<QColor>& colors,
                                            const std::optional<std::vector<qreal>>& stops);
};

} // namespace tolvin
