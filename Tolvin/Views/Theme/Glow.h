#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;

namespace tolvin {

// Shadows and glows: the shape's silhouette, blurred and tinted, drawn
// behind it. Blurred images are cached by shape size, blur, colour and pixel
// ratio, so a settled view costs one image draw.
class Glow {
public:
    // `radius` is the blur radius in points; `shape` in painter coordinates;
    // `shapeKey` names the shape apart from its size and position (for
    // example "circle" or "squircle 9").
    static void draw(QPainter& painter, const QPainterPath& shape, const QString& shapeKey,
                     const QColor& color, qreal radius, QPointF offset = {});
    static void clearCache();
};

} // namespace tolvin
