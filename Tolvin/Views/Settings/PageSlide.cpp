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
    : QObject(widget), m_widget(widget), m_distance(distance), m_resting(widget->pos()) {
    if (QWidget* pane = widget->parentWidget()) {
        m_picture = new SlideInPicture(pane);
        m_picture->show();
        m_picture->raise();
    }
    widget->installEventFilter(this);
    m_presence.onChange([this] {
        if (m_presence.isAnimating()) {
            frame();
        } else {
            finish();
        }
    });
    m_presence.animateTo(1, sceneSpring());
    if (m_presence.isAnimating()) {
        frame();
    } else {
        finish();
    }
}

SlideIn::~SlideIn() {
    // Gone with its widget mid-slide: the picture goes too.
    if (m_picture) {
        m_picture->deleteLater();
    }
}

void SlideIn::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    delete m_picture.data();
    if (m_widget) {
        m_widget->removeEventFilter(this);
        m_widget->move(m_resting);
    }
    deleteLater();
}

QPoint SlideIn::shownPosition() const {
    return m_resting + QPoint(int(std::lround(m_distance * (1 - presence()))), 0);
}

void SlideIn::park() {
    QWidget* pane = m_widget ? m_widget->parentWidget() : nullptr;
    if (!pane) {
        return;
    }
    m_placing = true;
    m_widget->move(pane->width() + 1, m_resting.y());
    m_placing = false;
}

void SlideIn::frame() {
    if (!m_widget || !m_picture) {
        return;
    }
    park();
    const qreal p = std::clamp(presence(), 0.0, 1.0);
    m_picture->setGeometry(m_widget->parentWidget()->rect());
    m_picture->showFrame(m_widget->grab(), shownPosition(), p);
}

bool SlideIn::eventFilter(QObject* watched, QEvent* event) {
    // The layout places the widget while it moves: that is where it comes to rest.
    if (watched == m_widget && event->type() == QEvent::Move && !m_placing && !m_finished) {
        m_resting = m_widget->pos();
        frame();
    }
    return QObject::eventFilter(watched, event);
}

SlideInPicture::SlideInPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SlideInPicture::showFrame(const QPixmap& picture, QPointF at, qreal opacity) {
    m_picture = picture;
    m_at = at;
    m_opacity = opacity;
    update();
}

void SlideInPicture::paintEvent(QPaintEvent*) {
    if (m_picture.isNull() || m_opacity <= 0.001) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(m_at, m_picture);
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
