#pragma once

#include "Bevel.h"
#include "PaintEffects.h"

#include <QWidget>

class QPainter;

namespace tolvin {

// Draws a bevel as three stacked continuous rounded rectangles: the bottom
// rim colour, the top rim colour lifted off the bottom band, and the face
// between the two bands.
class BevelSurface : public QWidget {
public:
    BevelSurface(Bevel bevel, qreal radius, QWidget* parent = nullptr);

    void setBevel(Bevel bevel);
    const Bevel& bevel() const { return m_bevel; }
    qreal radius() const { return m_radius; }

    static void paint(QPainter& painter, const QRectF& frame, const Bevel& bevel, qreal radius,
                      const PaintEffects& effects = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel m_bevel;
    qreal m_radius;
};

} // namespace tolvin
