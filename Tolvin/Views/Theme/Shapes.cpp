#include "Shapes.h"

#include <QPainter>
#include <algorithm>

namespace tolvin {

namespace {

constexpr qreal kExtent = 1.52866483;

// One corner, from the end of the edge before it to the start of the next,
// in a frame where the corner sits at the origin and the edges run along +x
// (incoming) and +y (outgoing).
void corner(QPainterPath& path, const QTransform& frame, qreal r) {
    auto p = [&](qreal x, qreal y) { return frame.map(QPointF(x * r, y * r)); };
    path.cubicTo(p(1.08849323, 0), p(0.86840701, 0), p(0.63149399, 0.07491139));
    path.cubicTo(p(0.37282470, 0.16905956), p(0.16905956, 0.37282470), p(0.07491139, 0.63149399));
    path.cubicTo(p(0, 0.86840701), p(0, 1.08849323), p(0, kExtent));
}

} // namespace

QPainterPath Shapes::continuousRoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    if (rect.width() <= 0 || rect.height() <= 0) {
        return path;
    }
    const qreal shortest = std::min(rect.width(), rect.height());
    radius = std::max<qreal>(radius, 0);
    if (radius == 0) {
        path.addRect(rect);
        return path;
    }
    if (radius * kExtent > shortest / 2) {
        const qreal r = std::min(radius, shortest / 2);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const qreal l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    const qreal e = radius * kExtent;
    path.moveTo(l + e, t);
    path.lineTo(rt - e, t);
    // Each frame maps (x, y) so that x runs back along the incoming edge.
    corner(path, QTransform(-1, 0, 0, 1, rt, t), radius);
    path.lineTo(rt, b - e);
    corner(path, QTransform(0, -1, -1, 0, rt, b), radius);
    path.lineTo(l + e, b);
    corner(path, QTransform(1, 0, 0, -1, l, b), radius);
    path.lineTo(l, t + e);
    corner(path, QTransform(0, 1, 1, 0, l, t), radius);
    path.closeSubpath();
    return path;
}

void Shapes::innerStroke(QPainter& painter, const QPainterPath& shape, qreal width,
                         const QColor& color) {
    if (width <= 0 || color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width * 2));
    painter.drawPath(shape);
    painter.restore();
}

QLinearGradient Shapes::verticalGradient(const QRectF& rect, const std::vector<QColor>& colors,
                                         const std::optional<std::vector<qreal>>& stops) {
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top()),
                             QPointF(rect.center().x(), rect.bottom()));
    if (stops) {
        const std::size_t n = std::min(colors.size(), stops->size());
        for (std::size_t i = 0; i < n; ++i) {
            gradient.setColorAt(std::clamp<qreal>((*stops)[i], 0, 1), colors[i]);
        }
    } else if (colors.size() == 1) {
        gradient.setColorAt(0, colors[0]);
        gradient.setColorAt(1, colors[0]);
    } else {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            gradient.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
        }
    }
    return gradient;
}

} // namespace tolvin
