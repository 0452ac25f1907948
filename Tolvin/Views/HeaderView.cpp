#include "HeaderView.h"

#include "Settings/PanelRule.h"
#include "StatusBadge.h"
#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace tolvin {

HeaderView::HeaderView(SessionStatus status, QWidget* parent)
    : QWidget(parent), m_mark(new CastleMark(Instrument::Palette::amber(), this)),
      m_badge(new StatusBadge(status, this)) {
    setFixedHeight(height);
    m_mark->setFixedSize(40, 40);
    m_mark->setAccessibleName(QStringLiteral("Tolvin"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(12);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
}

void HeaderView::setStatus(SessionStatus status) {
    m_badge->setStatus(status);
}

SessionStatus HeaderView::status() const {
    return m_badge->status();
}

void HeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, Instrument::Palette::headerTop());
    gradient.setColorAt(1, Instrument::Palette::headerBottom());
    painter.fillRect(rect(), gradient);
    PanelRule::paint(painter, rect(), PanelRule::Edge::bottom);
}

} // namespace tolvin
