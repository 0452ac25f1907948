#pragma once

#include "AnimatedValue.h"
#include "Transition.h"

#include <QGraphicsEffect>
#include <QPointer>
#include <QWidget>

namespace tolvin {

// Paints a row arriving or leaving through its transition in its place, its
// presence moving from `from` to `to`. A row that has arrived paints itself
// again; one that has left is deleted later.
class RowPresence : public QGraphicsEffect {
public:
    RowPresence(QWidget* row, qreal from, qreal to, const Transition& transition,
                const Animation& animation);

    qreal presence() const { return m_presence.value(); }

protected:
    void draw(QPainter* painter) override;

private:
    void changed();

    QPointer<QWidget> m_row;
    Transition m_transition;
    bool m_leaving;
    bool m_done = false;
    AnimatedValue m_presence;
};

} // namespace tolvin
