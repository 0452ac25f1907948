#include "CastleMark.h"

#include <QPainter>
#include <cmath>

namespace tolvin {

namespace {

QPainterPath buildArtwork() {
    QPainterPath p;
    // The crescent base.
    p.moveTo(107.34, 36.709);
    p.lineTo(107.34, 42.194);
    p.cubicTo(112.631, 44.459, 115.498, 47.29, 115.497, 50.476);
    p.cubicTo(115.497, 57.943, 94.227, 63.624, 70.799, 63.623);
    p.cubicTo(46.627, 63.623, 26.101, 58.155, 26.101, 50.564);
    p.cubicTo(26.101, 47.22, 29.286, 44.211, 34.364, 42.194);
    p.lineTo(34.364, 36.709);
    p.cubicTo(20.349, 40.513, 11.449, 47.769, 11.449, 55.66);
    p.cubicTo(11.449, 69.94, 37.744, 80.133, 70.799, 80.133);
    p.cubicTo(103.836, 80.133, 130.096, 69.41, 130.096, 55.66);
    p.cubicTo(130.096, 47.131, 120.717, 40.212, 107.34, 36.709);
    p.closeSubpath();
    // The castle.
    p.moveTo(105.11, -0.54);
    p.lineTo(92.334, -3.955);
    p.cubicTo(90.989, -4.309, 89.892, -3.424, 89.892, -1.991);
    p.lineTo(89.892, 5.653);
    p.cubicTo(89.892, 6.131, 89.591, 6.343, 89.149, 6.255);
    p.lineTo(80.691, 4.079);
    p.cubicTo(79.948, 3.902, 79.558, 3.407, 79.558, 2.663);
    p.lineTo(79.558, -4.734);
    p.cubicTo(79.558, -6.132, 78.496, -7.105, 77.063, -7.105);
    p.lineTo(64.694, -7.105);
    p.cubicTo(63.155, -7.105, 62.093, -6.132, 62.093, -4.734);
    p.lineTo(62.093, 2.663);
    p.cubicTo(62.093, 3.406, 61.704, 3.902, 60.96, 4.079);
    p.lineTo(52.573, 6.255);
    p.cubicTo(52.06, 6.343, 51.812, 6.131, 51.812, 5.653);
    p.lineTo(51.812, -1.991);
    p.cubicTo(51.812, -3.424, 50.644, -4.309, 49.335, -3.955);
    p.lineTo(36.505, -0.54);
    p.cubicTo(35.249, -0.221, 34.47, 0.787, 34.47, 1.99);
    p.lineTo(34.47, 12.236);
    p.cubicTo(34.47, 13.174, 34.824, 14.023, 35.532, 14.802);
    p.lineTo(37.337, 16.536);
    p.cubicTo(37.532, 16.713, 37.602, 16.961, 37.603, 17.226);
    p.lineTo(37.603, 51.431);
    p.cubicTo(37.603, 52.758, 38.311, 53.784, 39.655, 54.457);
    p.cubicTo(43.548, 56.457, 51.068, 58.031, 59.032, 58.615);
    p.lineTo(59.032, 40.407);
    p.cubicTo(59.032, 33.7, 64.252, 28.64, 70.764, 28.64);
    p.cubicTo(77.417, 28.64, 82.602, 33.825, 82.602, 40.531);
    p.lineTo(82.602, 58.58);
    p.cubicTo(90.795, 57.961, 98.227, 56.492, 102.137, 54.705);
    p.cubicTo(103.5, 54.033, 104.119, 52.882, 104.119, 51.396);
    p.lineTo(104.119, 17.226);
    p.cubicTo(104.119, 16.961, 104.207, 16.713, 104.402, 16.536);
    p.lineTo(106.066, 14.873);
    p.cubicTo(106.809, 14.112, 107.181, 13.263, 107.181, 12.236);
    p.lineTo(107.181, 2.044);
    p.cubicTo(107.181, 0.752, 106.385, -0.239, 105.11, -0.54);
    p.closeSubpath();
    return p;
}

} // namespace

CastleMark::CastleMark(QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CastleMark::setColor(const QColor& color) {
    m_color = color;
    update();
}

const QPainterPath& CastleMark::artwork() {
    static const QPainterPath path = buildArtwork();
    return path;
}

QRectF CastleMark::viewBox() {
    return {0, -30.781, 136.7680292212516, 136.7680292212516};
}

QRectF CastleMark::boundingBox() {
    return QRectF(QPointF(11.449, -7.105), QPointF(130.096, 80.133));
}

QTransform CastleMark::fitting(const QRectF& source, const QRectF& target) {
    const qreal scale =
        std::min(target.width() / source.width(), target.height() / source.height());
    QTransform t;
    t.translate(target.center().x() - source.width() * scale / 2,
                target.center().y() - source.height() * scale / 2);
    t.scale(scale, scale);
    t.translate(-source.left(), -source.top());
    return t;
}

QPainterPath CastleMark::path(const QRectF& rect) {
    return fitting(viewBox(), rect).map(artwork());
}

QSize CastleMark::templateSize(qreal height) {
    const QRectF box = boundingBox();
    // Rounded to the nearest whole number, halves away from zero.
    return {int(std::round(height * box.width() / box.height())), int(std::round(height))};
}

QImage CastleMark::templateImage(qreal height, qreal devicePixelRatio) {
    const QSize points = templateSize(height);
    QImage image(QSize(int(std::ceil(points.width() * devicePixelRatio)),
                       int(std::ceil(points.height() * devicePixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath mark =
            fitting(boundingBox(), QRectF(QPointF(0, 0), QSizeF(points))).map(artwork());
        mark.setFillRule(Qt::WindingFill);
        painter.fillPath(mark, Qt::black);
    }
    image.setText(QStringLiteral("Description"), QStringLiteral("Tolvin"));
    return image;
}

void CastleMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(rect()), m_color);
}

} // namespace tolvin
