#include "ListCard.h"

#include "Bevel.h"
#include "BevelSurface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tolvin {

ListCard::ListCard(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setSpacing(11);
    m_layout->setContentsMargins(15, 15, 15, 15);
}

void ListCard::addContent(QWidget* widget) {
    const bool expands = widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    m_layout->addWidget(widget, 0, expands ? Qt::Alignment() : Qt::AlignLeft);
}

void ListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BevelSurface::paint(painter, rect(), Bevel::card(), 12);
}

} // namespace tolvin
