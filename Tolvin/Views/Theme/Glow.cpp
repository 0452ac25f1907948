#include "Glow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

namespace tolvin {

namespace {

// Three box blurs approximate a gaussian; applied to the alpha channel.
void boxBlurAlpha(QImage& image, int r) {
    if (r <= 0) {
        return;
    }
    const int w = image.width(), h = image.height();
    std::vector<int> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int count = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int i = 0; i < count; ++i) {
            auto pixel = [&](int j) -> QRgb& {
                const int x = horizontal ? j : i, y = horizontal ? i : j;
                return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
            };
            for (int j = 0; j < length; ++j) {
                line[j] = qAlpha(pixel(j));
            }
            int sum = 0;
            for (int j = -r; j <= r; ++j) {
                sum += (j >= 0 && j < length) ? line[j] : 0;
            }
            const int span = 2 * r + 1;
            for (int j = 0; j < length; ++j) {
                pixel(j) = qRgba(0, 0, 0, sum / span);
                const int out = j - r, in = j + r + 1;
                sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

struct Entry {
    QImage image;
    QPointF origin; // top-left of the image relative to the shape's bounds, points
};

QCache<QString, Entry>& cache() {
    static QCache<QString, Entry> entries(64);
    return entries;
}

} // namespace

void Glow::draw(QPainter& painter, const QPainterPath& shape, const QString& shapeKey,
                const QColor& color, qreal radius, QPointF offset) {
    if (color.alpha() == 0 || shape.isEmpty()) {
        return;
    }
    // Device pixels per point, the pixel ratio included (also when painting
    // is redirected, as QWidget::render does).
    const QTransform device = painter.deviceTransform();
    const qreal pixels = std::sqrt(std::abs(device.determinant()));
    const QRectF bounds = shape.boundingRect();
    const qreal pad = radius * 1.5 + 1;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(bounds.width(), 0, 'f', 2)
                            .arg(bounds.height(), 0, 'f', 2)
                            .arg(radius, 0, 'f', 2)
                            .arg(pixels, 0, 'f', 3)
                            .arg(color.rgba(), 0, 16)
                            .arg(shapeKey);
    Entry* entry = cache().object(key);
    if (!entry) {
        const QSize size(int(std::ceil((bounds.width() + 2 * pad) * pixels)),
                         int(std::ceil((bounds.height() + 2 * pad) * pixels)));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(pixels, pixels);
            p.translate(pad - bounds.left(), pad - bounds.top());
            p.fillPath(shape, Qt::black);
        }
        // The blur radius reads as about two gaussian deviations; three box
        // passes of width 2r+1 give a deviation near r.
        boxBlurAlpha(image, int(std::round(radius * pixels / 2)));
        {
            QPainter p(&image);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), color);
        }
        image.setDevicePixelRatio(pixels);
        entry = new Entry{std::move(image), QPointF(-pad, -pad)};
        cache().insert(key, entry);
    }
    // Whole device pixels keep the draw a plain blend.
    QPointF at = bounds.topLeft() + entry->origin + offset;
    const QPointF onDevice = device.map(at);
    at = device.inverted().map(QPointF(std::round(onDevice.x()), std::round(onDevice.y())));
    painter.drawImage(at, entry->image);
}

void Glow::clearCache() {
    cache().clear();
}

} // namespace tolvin
