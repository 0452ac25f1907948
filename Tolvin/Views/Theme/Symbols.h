#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QStringList>

class QPainter;

namespace tolvin {

// The interface's symbols, vector glyphs of our own by the names the views
// use ("play.circle", "trash"...). A glyph of point size S spans about S and
// its strokes are weighted like text of that size and weight.
class Symbols {
public:
    Symbols() = delete;

    static const QStringList& names();
    static bool has(const QString& name);
    // The glyph's filled outline, centred on the origin; empty for an unknown
    // name.
    static QPainterPath path(const QString& name, qreal size, QFont::Weight weight);
    static void paint(QPainter& painter, const QString& name, QPointF centre, qreal size,
                      QFont::Weight weight, const QColor& color);
    // The box a glyph of `size` is designed in (glyphs stay inside it).
    static qreal boxSide(qreal size) { return size * 1.15; }
};

} // namespace tolvin
