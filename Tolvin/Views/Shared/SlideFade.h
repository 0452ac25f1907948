#pragma once

#include <QGraphicsEffect>

namespace tolvin {

// Fades a sliding row's leading edge: the part that has moved past the
// list's edge disappears and a soft ramp follows it.
class SlideFade : public QGraphicsEffect {
public:
    explicit SlideFade(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    // Points the row has moved left (0 draws it unchanged).
    void setSlid(qreal slid);
    qreal slid() const { return m_slid; }
    // The ramp's width for a slide.
    static qreal rampWidth(qreal slid) { return std::min(1.7 * slid, 90.0); }

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_slid = 0;
};

} // namespace tolvin
