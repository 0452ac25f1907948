#include "HeadShake.h"

#include <QPainter>

namespace tolvin {

HeadShake::HeadShake(QObject* parent) : QGraphicsEffect(parent) {
    m_shake.onChange([this] { update(); });
}

KeyframeTrack HeadShake::track() {
    KeyframeTrack t(0);
    t.cubic(-8, 0.06).cubic(7, 0.08).cubic(-5, 0.08).cubic(3, 0.07).spring(
        0, 0.2, Spring::withDuration(0.5, 0));
    return t;
}

void HeadShake::setTrigger(int trigger) {
    if (trigger == m_trigger) {
        return;
    }
    m_trigger = trigger;
    m_shake.play(track());
}

void HeadShake::draw(QPainter* painter) {
    painter->save();
    painter->translate(offset(), 0);
    drawSource(painter);
    painter->restore();
}

QRectF HeadShake::boundingRectFor(const QRectF& rect) const {
    return rect.adjusted(-9, 0, 9, 0);
}

} // namespace tolvin
