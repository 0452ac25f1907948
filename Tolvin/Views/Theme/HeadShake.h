#pragma once

#include "KeyframeAnimator.h"

#include <QGraphicsEffect>

namespace tolvin {

// Shakes a widget's drawing sideways once for each change of the trigger;
// its layout stays where it is. Install with QWidget::setGraphicsEffect.
class HeadShake : public QGraphicsEffect {
public:
    explicit HeadShake(QObject* parent = nullptr);

    void setTrigger(int trigger);
    int trigger() const { return m_trigger; }
    qreal offset() const { return m_shake.value(); }

    static KeyframeTrack track();
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    int m_trigger = 0;
    KeyframeAnimator m_shake{0};
};

} // namespace tolvin
