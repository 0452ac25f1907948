#pragma once

#include <QColor>
#include <QLinearGradient>
#include <optional>
#include <vector>

namespace tolvin {

// A bevelled surface: a face gradient between a top and a bottom rim. A light
// thin top over a dark thick bottom reads raised; the reverse reads sunken.
struct Bevel {
    std::vector<QColor> face;
    std::optional<std::vector<qreal>> faceStops;
    QColor top;
    qreal topWidth = 0;
    QColor bottom;
    qreal bottomWidth = 0;

    // The face from the top centre to the bottom centre of `rect`.
    QLinearGradient gradient(const QRectF& rect) const;
    // The pressed look: rims thinned (top −1, not below 0; bottom −1.5, not
    // below 0.5), blended by `amount` from 0 (resting) to 1 (down).
    Bevel thinned(qreal amount = 1) const;

    static const Bevel& key();
    static const Bevel& cardKey();
    static const Bevel& card();
    static const Bevel& modeIndicator();
    static const Bevel& latched();
    static const Bevel& primary();
    static const Bevel& well();
    static const Bevel& field();
};

} // namespace tolvin
