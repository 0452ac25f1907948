#include "GlowLayer.h"

#include <QEvent>
#include <QPainter>

namespace tolvin {

GlowLayer::GlowLayer(QWidget* owner, int margin, Painter paint)
    : QWidget(owner->parentWidget()), m_owner(owner), m_margin(margin), m_paint(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    owner->installEventFilter(this);
    place();
}

void GlowLayer::place() {
    // A window of its own draws nothing beyond itself.
    QWidget* parent = m_owner && !m_owner->isWindow() ? m_owner->parentWidget() : nullptr;
    if (parentWidget() != parent) {
        // Without a parent the layer would become a window of its own.
        setParent(parent);
    }
    if (!parent) {
        hide();
        return;
    }
    follow();
    stackUnder(m_owner);
    setVisible(m_owner->isVisibleTo(parent));
}

void GlowLayer::follow() {
    if (m_owner && parentWidget()) {
        setGeometry(m_owner->geometry().adjusted(-m_margin, -m_margin, m_margin, m_margin));
    }
}

bool GlowLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_owner) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (isPlaced()) {
                follow();
                setVisible(event->type() == QEvent::ShowToParent);
            }
            break;
        case QEvent::ParentChange:
            place();
            break;
        case QEvent::ZOrderChange:
            if (isPlaced()) {
                stackUnder(m_owner);
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GlowLayer::paintEvent(QPaintEvent*) {
    if (!m_owner || !m_paint) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_owner->pos() - pos());
    m_paint(painter);
}

} // namespace tolvin
