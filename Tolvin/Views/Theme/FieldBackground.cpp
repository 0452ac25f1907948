#include "FieldBackground.h"

#include "Bevel.h"
#include "BevelSurface.h"
#include "Instrument.h"
#include "Shapes.h"

#include <QPainter>

namespace tolvin {

FieldBackground::FieldBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring.onChange([this] { update(); });
}

void FieldBackground::setFocused(bool focused) {
    if (focused == m_focused) {
        return;
    }
    m_focused = focused;
    m_ring.animateTo(focused ? 1 : 0, Animation::easeOut(0.2));
}

void FieldBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BevelSurface::paint(painter, rect(), Bevel::field(), 8);
    QColor ring = Instrument::Palette::amber();
    ring.setAlphaF(float(ringOpacity()));
    Shapes::innerStroke(painter, Shapes::continuousRoundedRect(rect(), 8), 1, ring);
}

} // namespace tolvin
