#include "PaintEffects.h"

#include <algorithm>

namespace tolvin {

QColor PaintEffects::apply(const QColor& color) const {
    if (brightness == 0 && saturation == 1 && opacity == 1) {
        return color;
    }
    double r = color.redF(), g = color.greenF(), b = color.blueF();
    if (saturation != 1) {
        const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        r = luma + saturation * (r - luma);
        g = luma + saturation * (g - luma);
        b = luma + saturation * (b - luma);
    }
    auto clamp = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(clamp(r + brightness), clamp(g + brightness), clamp(b + brightness),
                            clamp(color.alphaF() * opacity));
}

PaintEffects PaintEffects::over(const PaintEffects& inner) const {
    // Saturation and brightness compose approximately; opacity exactly.
    return {inner.brightness * saturation + brightness, inner.saturation * saturation,
            inner.opacity * opacity};
}

} // namespace tolvin
