#include "SymbolView.h"

#include "Symbols.h"

#include <QPainter>
#include <cmath>

namespace tolvin {

SymbolView::SymbolView(const QString& name, qreal size, QFont::Weight weight, QColor color,
                       QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size), m_weight(weight), m_color(color) {}

void SymbolView::setName(const QString& name) {
    m_name = name;
    update();
}

void SymbolView::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSize SymbolView::sizeHint() const {
    const int side = int(std::ceil(Symbols::boxSide(m_size)));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Symbols::paint(painter, m_name, QRectF(rect()).center(), m_size, m_weight, m_color);
}

} // namespace tolvin
