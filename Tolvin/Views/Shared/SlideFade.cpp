#include "SlideFade.h"

#include <QLinearGradient>
#include <QPainter>

namespace tolvin {

void SlideFade::setSlid(qreal slid) {
    if (slid == m_slid) {
        return;
    }
    m_slid = slid;
    update();
}

void SlideFade::draw(QPainter* painter) {
    if (m_slid <= 0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    {
        QPainter mask(&pixmap);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // The mask sits at the content's own leading edge, before the shift.
        const qreal start = -offset.x() + m_slid;
        QLinearGradient ramp(start, 0, start + rampWidth(m_slid), 0);
        ramp.setColorAt(0, QColor(0, 0, 0, 0));
        ramp.setColorAt(1, QColor(0, 0, 0, 255));
        mask.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), ramp);
    }
    painter->drawPixmap(offset, pixmap);
}

} // namespace tolvin
