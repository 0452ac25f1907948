#include "SceneTransition.h"

#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace tolvin {

SceneTransition::SceneTransition(QWidget* widget, qreal rise, bool leaving)
    : QGraphicsEffect(widget), m_widget(widget), m_rise(rise), m_leaving(leaving),
      m_presence(leaving ? 1 : 0) {
    m_presence.onChange([this] { changed(); });
}

SceneTransition* SceneTransition::insert(QWidget* widget, qreal rise, const Animation& animation) {
    auto* effect = new SceneTransition(widget, rise, false);
    widget->setGraphicsEffect(effect);
    effect->start(1, animation);
    return effect;
}

SceneTransition* SceneTransition::remove(QWidget* widget, const Animation& animation) {
    auto* effect = new SceneTransition(widget, 0, true);
    // What the widget had (an arrival still under way) gives way to the departure.
    if (auto* arriving = dynamic_cast<SceneTransition*>(widget->graphicsEffect())) {
        effect->m_presence.set(arriving->presence());
    }
    widget->setGraphicsEffect(effect);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    effect->start(0, animation);
    return effect;
}

void SceneTransition::start(qreal target, const Animation& animation) {
    m_started = true;
    m_presence.animateTo(target, animation);
    if (!m_presence.isAnimating()) {
        changed();
    }
}

void SceneTransition::changed() {
    update();
    if (!m_started || m_done || m_presence.isAnimating()) {
        return;
    }
    m_done = true;
    QPointer<QWidget> widget = m_widget;
    if (!widget) {
        return;
    }
    if (m_leaving) {
        widget->deleteLater();
        return;
    }
    QPointer<SceneTransition> self(this);
    QMetaObject::invokeMethod(
        widget,
        [widget, self] {
            if (widget && self && widget->graphicsEffect() == self) {
                widget->setGraphicsEffect(nullptr);
            }
        },
        Qt::QueuedConnection);
}

void SceneTransition::draw(QPainter* painter) {
    const qreal p = presence();
    if (p <= 0.001) {
        return;
    }
    // The scene's picture is kept between frames while nothing in it
    // changes, so a frame of the move is one image draw.
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &origin, NoPad);
    const qreal scale = std::sqrt(std::abs(painter->deviceTransform().determinant()));
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * p);
    painter->drawPixmap(QPointF(origin) + QPointF(0, std::round(offset() * scale)), picture);
    painter->restore();
}

QRectF SceneTransition::boundingRectFor(const QRectF& rect) const {
    return rect.adjusted(0, 0, 0, m_rise);
}

} // namespace tolvin
