#include "BevelSurface.h"

#include "Shapes.h"

#include <QPainter>

namespace tolvin {

BevelSurface::BevelSurface(Bevel bevel, qreal radius, QWidget* parent)
    : QWidget(parent), m_bevel(std::move(bevel)), m_radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelSurface::setBevel(Bevel bevel) {
    m_bevel = std::move(bevel);
    update();
}

void BevelSurface::paint(QPainter& painter, const QRectF& frame, const Bevel& bevel, qreal radius,
                         const PaintEffects& effects) {
    if (effects.opacity <= 0 || frame.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(Shapes::continuousRoundedRect(frame, radius), effects.apply(bevel.bottom));
    const QRectF upper = frame.adjusted(0, 0, 0, -bevel.bottomWidth);
    if (upper.height() > 0) {
        painter.fillPath(Shapes::continuousRoundedRect(upper, radius), effects.apply(bevel.top));
    }
    const QRectF face = frame.adjusted(0, bevel.topWidth, 0, -bevel.bottomWidth);
    if (face.height() > 0) {
        std::vector<QColor> colours;
        colours.reserve(bevel.face.size());
        for (const QColor& c : bevel.face) {
            colours.push_back(effects.apply(c));
        }
        painter.fillPath(Shapes::continuousRoundedRect(face, radius),
                         Shapes::verticalGradient(face, colours, bevel.faceStops));
    }
    painter.restore();
}

void BevelSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_bevel, m_radius);
}

} // namespace tolvin
