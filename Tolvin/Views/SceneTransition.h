#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/Animation.h"

#include <QGraphicsEffect>
#include <QPointer>
#include <functional>

namespace tolvin {

// Paints a widget arriving or leaving: faded by its presence (0 absent, 1 in
// place) and, while arriving, moved down by the rest of `rise`. Once the
// widget is in place the effect takes itself off; once it has left, the
// widget is deleted (later, never inside the animation's own frame).
class SceneTransition : public QGraphicsEffect {
public:
    // Starts the arrival of `widget`, which takes the effect.
    static SceneTransition* insert(QWidget* widget, qreal rise, const Animation& animation);
    // Starts the departure; `widget` is deleted when it has gone.
    static SceneTransition* remove(QWidget* widget, const Animation& animation);

    qreal presence() const { return m_presence.value(); }
    qreal offset() const { return m_rise * (1 - presence()); }
    bool isLeaving() const { return m_leaving; }

protected:
    void draw(QPainter* painter) override;
    QRectF boundingRectFor(const QRectF& rect) const override;

private:
    SceneTransition(QWidget* widget, qreal rise, bool leaving);
    void start(qreal target, const Animation& animation);
    void changed();

    QPointer<QWidget> m_widget;
    qreal m_rise;
    bool m_leaving;
    bool m_started = false;
    bool m_done = false;
    AnimatedValue m_presence;
};

} // namespace tolvin
