#include "StatusImageRendering.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tolvin {

QImage renderStatusImage(const StatusImage& image, QSize pixels, const QColor& colour,
                         double alpha) {
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (!image.render || pixels.isEmpty()) {
        return out;
    }
    const auto coverage = image.render(pixels.width(), pixels.height());
    if (coverage.size() != static_cast<std::size_t>(pixels.width() * pixels.height())) {
        return out;
    }
    const double a = std::clamp(alpha, 0.0, 1.0) * colour.alphaF();
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const double c = coverage[static_cast<std::size_t>(y * pixels.width() + x)] / 255.0;
            const int pa = static_cast<int>(std::lround(255.0 * a * c));
            row[x] = qRgba(colour.red() * pa / 255, colour.green() * pa / 255,
                           colour.blue() * pa / 255, pa);
        }
    }
    return out;
}

QImage renderStatusIcon(const StatusImage& image, int side, const QColor& colour, double alpha) {
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (image.width <= 0 || image.height <= 0) {
        return out;
    }
    const double scale = std::min(side / image.width, side / image.height);
    const QSize fitted(std::max(1, static_cast<int>(std::lround(image.width * scale))),
                       std::max(1, static_cast<int>(std::lround(image.height * scale))));
    QPainter painter(&out);
    painter.drawImage(QPoint((side - fitted.width()) / 2, (side - fitted.height()) / 2),
                      renderStatusImage(image, fitted, colour, alpha));
    return out;
}

} // namespace tolvin
