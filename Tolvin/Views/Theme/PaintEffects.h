#pragma once

#include <QColor>

namespace tolvin {

// Colour effects applied while painting, to every colour a view draws:
// brightness adds to each component, saturation mixes with the luminance,
// opacity scales the alpha.
struct PaintEffects {
    double brightness = 0;
    double saturation = 1;
    double opacity = 1;

    QColor apply(const QColor& color) const;
    // This effect applied on top of `inner`.
    PaintEffects over(const PaintEffects& inner) const;
};

} // namespace tolvin
