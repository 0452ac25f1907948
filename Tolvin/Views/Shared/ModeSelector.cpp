#include "ModeSelector.h"

#include "ModeButton.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Feedback.h"

#include <QPainter>
#include <algorithm>

namespace tolvin {

ModeSelector::ModeSelector(FocusTab selection, QWidget* parent)
    : QWidget(parent), m_selection(selection), m_leading(FocusTabs::index(selection)),
      m_trailing(FocusTabs::index(selection)) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (FocusTab tab : FocusTabs::allCases) {
        auto* b = new ModeButton(tab, tab == selection, this);
        connect(b, &QAbstractButton::clicked, this, [this, tab] { select(tab); });
        m_buttons[std::size_t(FocusTabs::index(tab))] = b;
    }
    for (AnimatedValue* v : {&m_leading, &m_trailing}) {
        v->onChange([this] { update(); });
    }
}

qreal ModeSelector::slotWidth() const {
    const qreal n = qreal(FocusTabs::allCases.size());
    return (width() - 2 * inset - spacing * (n - 1)) / n;
}

QRectF ModeSelector::plateRect() const {
    const qreal w = width();
    const qreal slot = slotWidth();
    const qreal leadX = inset + leadingEdge() * (slot + spacing);
    const qreal trailX = inset + trailingEdge() * (slot + spacing);
    const qreal left = std::max(leadX, inset);
    const qreal right = w - std::max(w - (slot + trailX), inset);
    return QRectF(left, inset, std::max<qreal>(right - left, 0), height - 2 * inset);
}

void ModeSelector::setSelection(FocusTab tab) {
    if (tab == m_selection) {
        return;
    }
    const FocusTab old = m_selection;
    m_selection = tab;
    for (ModeButton* b : m_buttons) {
        b->setSelected(b->tab() == tab);
    }
    flyIndicator(old, tab);
    Q_EMIT selectionChanged(tab);
}

void ModeSelector::select(FocusTab tab) {
    if (tab == m_selection) {
        return;
    }
    Feedback::modeSwitched();
    setSelection(tab);
}

void ModeSelector::flyIndicator(FocusTab from, FocusTab to) {
    const int oldIndex = FocusTabs::index(from);
    const double target = FocusTabs::index(to);
    if (Environment::reduceMotion(this)) {
        m_leading.animateTo(target, Animation::easeInOut(0.2));
        m_trailing.animateTo(target, Animation::easeInOut(0.2));
        return;
    }
    const bool right = oldIndex < target;
    m_leading.animateTo(target, Animation::springing(right ? slowEdge : fastEdge));
    m_trailing.animateTo(target, Animation::springing(right ? fastEdge : slowEdge));
}

void ModeSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal slot = slotWidth();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const qreal x = inset + qreal(i) * (slot + spacing);
        m_buttons[i]->setGeometry(QRectF(x, inset, slot, height - 2 * inset).toRect());
    }
}

void ModeSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BevelSurface::paint(painter, rect(), Bevel::well(), 9);
    BevelSurface::paint(painter, plateRect(), Bevel::modeIndicator(), 6);
}

} // namespace tolvin
