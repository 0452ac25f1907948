#include "PanelRule.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>

namespace tolvin {

QRectF PanelRule::rect(const QRectF& b, Edge edge) {
    switch (edge) {
    case Edge::top:
        return {b.left(), b.top(), b.width(), 1};
    case Edge::bottom:
        return {b.left(), b.bottom() - 1, b.width(), 1};
    case Edge::leading:
        return {b.left(), b.top(), 1, b.height()};
    case Edge::trailing:
        return {b.right() - 1, b.top(), 1, b.height()};
    }
    return {};
}

void PanelRule::paint(QPainter& painter, const QRectF& bounds, Edge edge) {
    painter.fillRect(rect(bounds, edge), Instrument::Palette::rule());
}

} // namespace tolvin
