#include "AppIconPixmap.h"

#include "Tolvin/Views/Theme/Symbols.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tolvin {

namespace {

const QColor& systemBlue() {
    static const QColor blue(0, 122, 255);
    return blue;
}

} // namespace

void AppIconPixmap::setIcon(const QIcon& icon) {
    m_icon = icon;
    m_pixmap = QPixmap();
    m_box = QSizeF();
    m_dpr = 0;
}

const QPixmap& AppIconPixmap::rendered(QSizeF box, qreal dpr) {
    if (box == m_box && dpr == m_dpr) {
        return m_pixmap;
    }
    m_box = box;
    m_dpr = dpr;
    const qreal side = std::min(box.width(), box.height());
    QPixmap source = m_icon.pixmap(QSize(int(side), int(side)), dpr);
    if (source.isNull()) {
        m_pixmap = QPixmap();
        return m_pixmap;
    }
    QSizeF drawn = source.deviceIndependentSize();
    drawn.scale(QSizeF(side, side), Qt::KeepAspectRatio);
    const QSize device(std::max(1, int(std::round(drawn.width() * dpr))),
                       std::max(1, int(std::round(drawn.height() * dpr))));
    if (source.size() != device) {
        source = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    source.setDevicePixelRatio(dpr);
    m_pixmap = source;
    return m_pixmap;
}

// The scale of the pixels painted: those of the engine's own device, which
// differs from the widget's when the widget is rendered into an image.
qreal AppIconPixmap::deviceRatio(const QPainter& painter) {
    if (const QPaintEngine* engine = painter.paintEngine(); engine && engine->paintDevice()) {
        return engine->paintDevice()->devicePixelRatioF();
    }
    return painter.device() ? painter.device()->devicePixelRatioF() : 1;
}

QPointF AppIconPixmap::alignedToDevice(const QPainter& painter, QPointF point) {
    const QTransform& world = painter.worldTransform();
    if (world.type() > QTransform::TxTranslate) {
        return point;
    }
    const qreal dpr = deviceRatio(painter);
    const auto snapped = [dpr](qreal value, qreal shift) {
        return std::round((value + shift) * dpr) / dpr - shift;
    };
    return {snapped(point.x(), world.dx()), snapped(point.y(), world.dy())};
}

void AppIconPixmap::paint(QPainter& painter, const QRectF& rect) {
    if (!m_icon.isNull()) {
        const QPixmap& pixmap = rendered(rect.size(), deviceRatio(painter));
        if (!pixmap.isNull()) {
            const QSizeF drawn = pixmap.deviceIndependentSize();
            const QPointF at = alignedToDevice(painter, {rect.center().x() - drawn.width() / 2,
                                                         rect.center().y() - drawn.height() / 2});
            painter.save();
            if (painter.worldTransform().type() <= QTransform::TxTranslate) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                painter.setRenderHint(QPainter::Antialiasing, false);
            } else {
                // Scaled or turned: there is no device grid to meet.
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
            }
            painter.drawPixmap(at, pixmap);
            painter.restore();
            return;
        }
    }
    // The glyph spans about its point size; fit it to the smaller side.
    const qreal side = std::min(rect.width(), rect.height()) / 1.15;
    Symbols::paint(painter, QStringLiteral("app.fill"), rect.center(), side, QFont::Normal,
                   systemBlue());
}

} // namespace tolvin
