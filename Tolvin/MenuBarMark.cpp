#include "MenuBarMark.h"

#include "Tolvin/Views/Theme/CastleMark.h"

#include <QImage>
#include <QPainter>

namespace tolvin {

StatusImage MenuBarMark::templateImage(double height) {
    const QSize size = CastleMark::templateSize(height);
    StatusImage image;
    image.width = size.width();
    image.height = size.height();
    image.accessibilityDescription = "Tolvin";
    image.render = [](int w, int h) {
        QImage mask(w, h, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.setTransform(CastleMark::fitting(CastleMark::boundingBox(), QRectF(0, 0, w, h)));
            QPainterPath path = CastleMark::artwork();
            path.setFillRule(Qt::WindingFill);
            p.drawPath(path);
        }
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y) {
            const uchar* row = mask.constScanLine(y);
            std::copy(row, row + w, coverage.begin() + static_cast<std::ptrdiff_t>(y * w));
        }
        return coverage;
    };
    return image;
}

} // namespace tolvin
