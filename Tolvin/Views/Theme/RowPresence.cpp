#include "RowPresence.h"

#include <QMetaObject>
#include <QPainter>

namespace tolvin {

RowPresence::RowPresence(QWidget* row, qreal from, qreal to, const Transition& transition,
                         const Animation& animation)
    : QGraphicsEffect(row), m_row(row), m_transition(transition), m_leaving(to < from),
      m_presence(from) {
    m_presence.onChange([this] { changed(); });
    row->setGraphicsEffect(this);
    m_presence.animateTo(to, animation);
    if (!m_presence.isAnimating()) {
        changed();
    }
}

void RowPresence::draw(QPainter* painter) {
    const QRectF box = boundingRect();
    const auto frame = m_transition.frame(presence(), !m_leaving, box.size());
    if (frame.opacity <= 0.001) {
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * frame.opacity);
    painter->translate(box.topLeft());
    painter->setTransform(frame.transform, true);
    painter->translate(-box.topLeft());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void RowPresence::changed() {
    update();
    if (m_presence.isAnimating() || m_done) {
        return;
    }
    m_done = true;
    QPointer<QWidget> row = m_row;
    if (!row) {
        return;
    }
    if (m_leaving) {
        row->deleteLater();
        return;
    }
    // Taking the effect away deletes it, so not from inside its own animation.
    QPointer<RowPresence> self(this);
    QMetaObject::invokeMethod(
        row,
        [row, self] {
            if (row && self && row->graphicsEffect() == self) {
                row->setGraphicsEffect(nullptr);
            }
        },
        Qt::QueuedConnection);
}

} // namespace tolvin
