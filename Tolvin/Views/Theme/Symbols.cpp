#include "Symbols.h"

#include "Shapes.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>
#include <functional>
#include <numbers>

namespace tolvin {

namespace {

// Glyphs are drawn on a 20 × 20 grid centred on (10, 10); `w` is the stroke
// width in grid units for the asked weight.
struct Pen {
    qreal w;

    QPainterPath stroke(const QPainterPath& p, qreal factor = 1,
                        Qt::PenCapStyle cap = Qt::RoundCap) const {
        QPainterPathStroker s;
        s.setWidth(w * factor);
        s.setCapStyle(cap);
        s.setJoinStyle(Qt::RoundJoin);
        return s.createStroke(p);
    }
    // A filled shape whose corners are rounded like the strokes.
    QPainterPath solid(const QPainterPath& p) const {
        QPainterPath shape = p;
        shape.setFillRule(Qt::WindingFill);
        return stroke(p, 0.6).united(shape);
    }
};

QPainterPath circle(qreal cx, qreal cy, qreal r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false) {
    QPainterPath p;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first) {
            p.moveTo(pt);
            first = false;
        } else {
            p.lineTo(pt);
        }
    }
    if (closed) {
        p.closeSubpath();
    }
    return p;
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2) {
    return polyline({{x1, y1}, {x2, y2}});
}

QPainterPath arc(qreal cx, qreal cy, qreal r, qreal fromDeg, qreal spanDeg) {
    QPainterPath p;
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    p.arcMoveTo(box, fromDeg);
    p.arcTo(box, fromDeg, spanDeg);
    return p;
}

QPainterPath united(std::initializer_list<QPainterPath> parts) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const auto& part : parts) {
        out = out.united(part);
    }
    return out;
}

QPainterPath bookmark() {
    return polyline({{6, 3.2}, {14, 3.2}, {14, 16.8}, {10, 13.6}, {6, 16.8}}, true);
}

QPainterPath triangle() {
    return polyline({{6.4, 4.2}, {6.4, 15.8}, {15.6, 10}}, true);
}

// The speaker's body and cone, its mouth at x = 8.4.
QPainterPath speaker(qreal shift) {
    return polyline({{1.8 + shift, 7.4},
                     {4.6 + shift, 7.4},
                     {8.4 + shift, 4.0},
                     {8.4 + shift, 16.0},
                     {4.6 + shift, 12.6},
                     {1.8 + shift, 12.6}},
                    true);
}

QPainterPath gear(qreal outer, qreal inner, int teeth) {
    QPainterPath p;
    const int steps = teeth * 4;
    for (int i = 0; i < steps; ++i) {
        // Tooth tops and roots, each a quarter of the pitch.
        const qreal a = (i + 0.5) * 2 * std::numbers::pi / steps - std::numbers::pi / 2;
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt(10 + r * std::cos(a), 10 + r * std::sin(a));
        if (i == 0) {
            p.moveTo(pt);
        } else {
            p.lineTo(pt);
        }
    }
    p.closeSubpath();
    return p;
}

using Builder = std::function<QPainterPath(const Pen&)>;

const QHash<QString, Builder>& builders() {
    static const QHash<QString, Builder> table = {
        {"play.circle",
         [](const Pen& pen) {
             QPainterPath tri = polyline({{8.2, 6.6}, {8.2, 13.4}, {13.9, 10}}, true);
             return united({pen.stroke(circle(10, 10, 8.4)), pen.solid(tri)});
         }},
        {"bookmark", [](const Pen& pen) { return pen.stroke(bookmark()); }},
        {"bookmark.slash",
         [](const Pen& pen) {
             const QPainterPath slash = line(3.2, 2.6, 16.8, 17.4);
             const QPainterPath gap = pen.stroke(slash, 3.2);
             return united({pen.stroke(bookmark()).subtracted(gap), pen.stroke(slash)});
         }},
        {"clock",
         [](const Pen& pen) {
             return united({pen.stroke(circle(10, 10, 8.4)),
                            pen.stroke(polyline({{10, 5.4}, {10, 10}, {13.2, 12.1}}))});
         }},
        {"play", [](const Pen& pen) { return pen.stroke(triangle()); }},
        {"play.fill", [](const Pen& pen) { return pen.solid(triangle()); }},
        {"pause",
         [](const Pen& pen) {
             const qreal bar = 1.4 + pen.w;
             QPainterPath p;
             p.addRoundedRect(QRectF(7 - bar, 4.2, bar, 11.6), bar / 3, bar / 3);
             p.addRoundedRect(QRectF(13, 4.2, bar, 11.6), bar / 3, bar / 3);
             return p;
         }},
        {"stop",
         [](const Pen& pen) {
             return pen.stroke(Shapes::continuousRoundedRect(QRectF(4.6, 4.6, 10.8, 10.8), 2));
         }},
        {"plus",
         [](const Pen& pen) {
             return united(
                 {pen.stroke(line(10, 3.8, 10, 16.2)), pen.stroke(line(3.8, 10, 16.2, 10))});
         }},
        {"chevron.right",
         [](const Pen& pen) {
             return pen.stroke(polyline({{7.4, 3.8}, {13.4, 10}, {7.4, 16.2}}), 1.1);
         }},
        {"chevron.left",
         [](const Pen& pen) {
             return pen.stroke(polyline({{12.6, 3.8}, {6.6, 10}, {12.6, 16.2}}), 1.1);
         }},
        {"magnifyingglass",
         [](const Pen& pen) {
             return united({pen.stroke(circle(8.6, 8.6, 5.6)),
                            pen.stroke(line(12.8, 12.8, 16.6, 16.6), 1.35)});
         }},
        {"xmark.circle.fill",
         [](const Pen& pen) {
             const QPainterPath cross = united(
                 {pen.stroke(line(7, 7, 13, 13), 1.05), pen.stroke(line(13, 7, 7, 13), 1.05)});
             return circle(10, 10, 8.6).subtracted(cross);
         }},
        {"app.fill",
         [](const Pen&) { return Shapes::continuousRoundedRect(QRectF(3, 3, 14, 14), 3.6); }},
        {"app.dashed",
         [](const Pen& pen) {
             QPainterPathStroker s;
             s.setWidth(pen.w);
             s.setCapStyle(Qt::FlatCap);
             s.setJoinStyle(Qt::RoundJoin);
             // Eight dashes around the square, one centred on each side and corner.
             const qreal perimeter = 4 * 14;
             const qreal unit = perimeter / 16 / pen.w;
             s.setDashPattern(QList<qreal>{unit * 1.1, unit * 0.9});
             s.setDashOffset(unit * 0.55);
             return s.createStroke(
                 Shapes::continuousRoundedRect(QRectF(3.2, 3.2, 13.6, 13.6), 3.4));
         }},
        {"trash",
         [](const Pen& pen) {
             return united(
                 {pen.stroke(line(3.4, 5.4, 16.6, 5.4)),
                  pen.stroke(polyline({{7.8, 5.4}, {7.8, 3.4}, {12.2, 3.4}, {12.2, 5.4}})),
                  pen.stroke(polyline({{5.0, 5.4}, {5.9, 16.6}, {14.1, 16.6}, {15.0, 5.4}})),
                  pen.stroke(line(8.4, 8.4, 8.6, 13.8), 0.85),
                  pen.stroke(line(11.6, 8.4, 11.4, 13.8), 0.85)});
         }},
        {"shield",
         [](const Pen& pen) {
             QPainterPath p;
             p.moveTo(10, 2.4);
             p.cubicTo(7.8, 3.9, 5.8, 4.5, 3.7, 4.6);
             p.lineTo(3.7, 9.4);
             p.cubicTo(3.7, 13.3, 6.3, 15.9, 10, 17.6);
             p.cubicTo(13.7, 15.9, 16.3, 13.3, 16.3, 9.4);
             p.lineTo(16.3, 4.6);
             p.cubicTo(14.2, 4.5, 12.2, 3.9, 10, 2.4);
             p.closeSubpath();
             return pen.stroke(p);
         }},
        {"speaker.wave.2",
         [](const Pen& pen) {
             return united({pen.stroke(speaker(0.6)), pen.stroke(arc(9.0, 10, 3.2, -42, 84)),
                            pen.stroke(arc(9.0, 10, 6.2, -44, 88))});
         }},
        {"speaker.fill", [](const Pen& pen) { return pen.solid(speaker(2.4)); }},
        {"speaker.wave.3.fill",
         [](const Pen& pen) {
             return united({pen.solid(speaker(-0.4)), pen.stroke(arc(8.0, 10, 2.9, -42, 84)),
                            pen.stroke(arc(8.0, 10, 5.6, -44, 88)),
                            pen.stroke(arc(8.0, 10, 8.3, -46, 92))});
         }},
        {"gearshape",
         [](const Pen& pen) {
             return united({pen.stroke(gear(8.6, 6.7, 8)), pen.stroke(circle(10, 10, 2.6))});
         }},
        {"globe",
         [](const Pen& pen) {
             QPainterPath meridian;
             meridian.addEllipse(QPointF(10, 10), 3.7, 8.4);
             const qreal half = std::sqrt(8.4 * 8.4 - 4.3 * 4.3);
             return united({pen.stroke(circle(10, 10, 8.4)), pen.stroke(meridian, 0.8),
                            pen.stroke(line(1.6, 10, 18.4, 10), 0.8),
                            pen.stroke(line(10 - half, 5.7, 10 + half, 5.7), 0.8),
                            pen.stroke(line(10 - half, 14.3, 10 + half, 14.3), 0.8)});
         }},
    };
    return table;
}

qreal strokeWidth(QFont::Weight weight) {
    // Grid units, close to the stems of text of the same weight.
    if (weight <= QFont::Thin) {
        return 0.8;
    }
    if (weight <= QFont::ExtraLight) {
        return 1.0;
    }
    if (weight <= QFont::Light) {
        return 1.25;
    }
    if (weight <= QFont::Normal) {
        return 1.5;
    }
    if (weight <= QFont::Medium) {
        return 1.75;
    }
    if (weight <= QFont::DemiBold) {
        return 2.0;
    }
    if (weight <= QFont::Bold) {
        return 2.3;
    }
    return weight <= QFont::ExtraBold ? 2.6 : 2.9;
}

} // namespace

const QStringList& Symbols::names() {
    static const QStringList list = {"play.circle",
                                     "bookmark",
                                     "bookmark.slash",
                                     "clock",
                                     "play",
                                     "play.fill",
                                     "pause",
                                     "stop",
                                     "plus",
                                     "chevron.right",
                                     "chevron.left",
                                     "magnifyingglass",
                                     "xmark.circle.fill",
                                     "app.fill",
                                     "app.dashed",
                                     "trash",
                                     "shield",
                                     "speaker.wave.2",
                                     "speaker.fill",
                                     "speaker.wave.3.fill",
                                     "gearshape",
                                     "globe"};
    return list;
}

bool Symbols::has(const QString& name) {
    return builders().contains(name);
}

QPainterPath Symbols::path(const QString& name, qreal size, QFont::Weight weight) {
    static QHash<QString, QPainterPath> unitPaths;
    const QString key = name + '|' + QString::number(int(weight));
    auto it = unitPaths.find(key);
    if (it == unitPaths.end()) {
        const auto builder = builders().find(name);
        if (builder == builders().end()) {
            return {};
        }
        const QPainterPath glyph = (*builder)(Pen{strokeWidth(weight)});
        it = unitPaths.insert(key, QTransform::fromTranslate(-10, -10).map(glyph));
    }
    const qreal scale = boxSide(size) / 20;
    return QTransform::fromScale(scale, scale).map(*it);
}

void Symbols::paint(QPainter& painter, const QString& name, QPointF centre, qreal size,
                    QFont::Weight weight, const QColor& color) {
    const QTransform device = painter.deviceTransform();
    const QPointF onDevice = device.map(centre);
    // At whole-pixel scales without rotation the glyph is one cached image;
    // other scales (a popping icon) fill the outline.
    const qreal scale = device.m11();
    const bool plain = device.m12() == 0 && device.m21() == 0 && device.m22() == scale &&
                       scale > 0 && std::abs(scale - std::round(scale)) < 1e-6;
    if (plain) {
        static QCache<QString, QImage> images(256);
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(name)
                                .arg(int(weight))
                                .arg(size)
                                .arg(color.rgba(), 0, 16)
                                .arg(scale);
        QImage* image = images.object(key);
        if (!image) {
            const QPainterPath glyph = path(name, size, weight);
            if (glyph.isEmpty()) {
                return;
            }
            const int side = int(std::ceil(boxSide(size) * scale)) + 2;
            image = new QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image->fill(Qt::transparent);
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(side / 2.0, side / 2.0);
            p.scale(scale, scale);
            p.fillPath(glyph, color);
            p.end();
            images.insert(key, image);
        }
        const QPointF topLeft(std::round(onDevice.x() - image->width() / 2.0),
                              std::round(onDevice.y() - image->height() / 2.0));
        // The logical rectangle that lands on whole device pixels.
        const QPointF logical = device.inverted().map(topLeft);
        painter.drawImage(QRectF(logical, QSizeF(image->size()) / scale), *image);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.fillPath(path(name, size, weight), color);
    painter.restore();
}

} // namespace tolvin
