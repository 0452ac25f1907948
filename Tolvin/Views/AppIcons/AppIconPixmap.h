#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace tolvin {

// One application icon (or the blue placeholder when null) as it is drawn:
// rendered once at the device size it is shown at and then copied pixel for
// pixel onto device-pixel boundaries, which is far cheaper than smoothing
// the icon again at a fractional offset each frame.
class AppIconPixmap {
public:
    const QIcon& icon() const { return m_icon; }
    // A new icon drops the rendering of the last one.
    void setIcon(const QIcon& icon);

    // Draws the icon fitted into `rect`, aspect ratio kept.
    void paint(QPainter& painter, const QRectF& rect);

    // `point` moved to the nearest device pixel of the painter's device;
    // unchanged when the painter scales or turns.
    static QPointF alignedToDevice(const QPainter& painter, QPointF point);
    // The device pixels per point of what the painter paints on.
    static qreal deviceRatio(const QPainter& painter);

private:
    const QPixmap& rendered(QSizeF box, qreal dpr);

    QIcon m_icon;
    QPixmap m_pixmap;
    QSizeF m_box;
    qreal m_dpr = 0;
};

} // namespace tolvin
