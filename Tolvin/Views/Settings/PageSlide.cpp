#include "PageSlide.h"

#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <cmath>

namespace tolvin {

namespace {

Animation sceneSpring() {
    return Animation::springing(Instrument::Motion::scene);
}

} // namespace

QPixmap PageSlide::picture(QWidget* old) {
    if (!old || !old->isVisible() || old->size().isEmpty() || Environment::reduceMotion(old)) {
        return {};
    }
    return old->grab();
}

void PageSlide::run(const QPixmap& oldPicture, QRect oldFrame, QWidget* arriving,
                    Direction direction) {
    QWidget* pane = arriving->parentWidget();
    if (!pane || !pane->isVisible() || Environment::reduceMotion(pane)) {
        return;
    }
    const qreal width = pane->width();
    // Opening a page: the list leaves to the leading edge, the page comes from the trailing one.
    const qreal in = direction == Direction::towardsPage ? width : -width;
    if (!oldPicture.isNull()) {
        auto* out = new SlideOut(oldPicture, oldFrame, -in, pane);
        out->show();
        out->raise();
    }
    new SlideIn(arriving, in);
}

SlideIn::SlideIn(QWidget* widget, qreal distance)
    : QObject(widget), m_widget(widget), m_distance(distance), m_restingX(widget->x()) {
    widget->installEventFilter(this);
    m_presence.onChange([this] {
        place();
        if (!m_presence.isAnimating()) {
            deleteLater();
        }
    });
    m_presence.animateTo(1, sceneSpring());
    place();
}

void SlideIn::place() {
    if (!m_widget) {
        return;
    }
    m_placing = true;
    m_widget->move(m_restingX + int(std::lround(m_distance * (1 - presence()))), m_widget->y());
    m_placing = false;
}

bool SlideIn::eventFilter(QObject* watched, QEvent* event) {
    // The layout places the widget while it moves: that is where it comes to rest.
    if (watched == m_widget && event->type() == QEvent::Move && !m_placing) {
        m_restingX = m_widget->x();
        place();
    }
    return QObject::eventFilter(watched, event);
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
