#include "PageSlide.h"

#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QMetaObject>
#include <QPainter>

namespace tolvin {

namespace {

Animation sceneSpring() {
    return Animation::springing(Instrument::Motion::scene);
}

} // namespace

void PageSlide::run(QWidget* old, QWidget* arriving, Direction direction) {
    QWidget* pane = arriving->parentWidget();
    if (!pane || !pane->isVisible() || Environment::reduceMotion(pane)) {
        return;
    }
    const qreal width = pane->width();
    // Opening a page: the list leaves to the leading edge, the page comes from the trailing one.
    const qreal in = direction == Direction::towardsPage ? width : -width;
    if (old && old->isVisible() && !old->size().isEmpty()) {
        auto* out = new SlideOut(old->grab(), old->geometry(), -in, pane);
        out->show();
        out->raise();
    }
    arriving->setGraphicsEffect(new SlideIn(arriving, in));
}

SlideIn::SlideIn(QWidget* widget, qreal distance)
    : QGraphicsEffect(widget), m_widget(widget), m_distance(distance) {
    m_presence.onChange([this] {
        update();
        if (!m_presence.isAnimating() && m_widget) {
            QPointer<QWidget> widget = m_widget;
            QPointer<SlideIn> self(this);
            QMetaObject::invokeMethod(
                widget,
                [widget, self] {
                    if (widget && self && widget->graphicsEffect() == self) {
                        widget->setGraphicsEffect(nullptr);
                    }
                },
                Qt::QueuedConnection);
        }
    });
    m_presence.animateTo(1, sceneSpring());
}

QRectF SlideIn::boundingRectFor(const QRectF& rect) const {
    return rect.united(rect.translated(m_distance * (1 - presence()), 0));
}

void SlideIn::draw(QPainter* painter) {
    const qreal p = presence();
    painter->save();
    painter->setOpacity(painter->opacity() * std::clamp(p, 0.0, 1.0));
    painter->translate(m_distance * (1 - p), 0);
    drawSource(painter);
    painter->restore();
}

SlideOut::SlideOut(const QPixmap& picture, QRect frame, qreal distance, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_distance(distance) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame);
    m_presence.onChange([this] {
        update();
        if (!m_presence.isAnimating()) {
            hide();
            deleteLater();
        }
    });
    m_presence.animateTo(0, sceneSpring());
}

void SlideOut::paintEvent(QPaintEvent*) {
    const qreal p = std::clamp(presence(), 0.0, 1.0);
    QPainter painter(this);
    painter.setOpacity(p);
    painter.drawPixmap(QPointF(m_distance * (1 - p), 0), m_picture);
}

} // namespace tolvin
