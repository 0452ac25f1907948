#include "NumericTextLabel.h"

#include <QPainter>
#include <QStyle>

namespace tolvin {

NumericTextLabel::NumericTextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    m_roll.onChange([this] { update(); });
}

void NumericTextLabel::setNumericText(const QString& text, bool countsDown, Spring spring) {
    m_roll.change(text, countsDown, spring, isVisible());
    setText(text);
}

void NumericTextLabel::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    // Nothing rolls behind a closed popover.
    m_roll.settle();
}

void NumericTextLabel::paintCells(QPainter& painter, const QString& text, bool rolling,
                                  const NumericTextTransition::Cell& cell) {
    const QFontMetricsF fm(font());
    const QRectF area = contentsRect();
    const qreal baseline = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
    qreal left = area.left();
    if (alignment() & Qt::AlignHCenter) {
        left += (area.width() - fm.horizontalAdvance(text)) / 2;
    } else if (alignment() & Qt::AlignRight) {
        left += area.width() - fm.horizontalAdvance(text);
    }
    for (int i = 0; i < text.size(); ++i) {
        const bool moves = m_roll.rolls(i);
        if (moves != rolling || text[i].isSpace()) {
            continue;
        }
        // Each character sits where the whole line would put it.
        const qreal x = left + fm.horizontalAdvance(text.left(i));
        painter.setOpacity(moves ? cell.opacity : 1);
        const qreal dy = moves ? cell.offset * fm.height() : 0;
        painter.drawText(QPointF(x, baseline + dy), QString(text[i]));
    }
}

void NumericTextLabel::paintEvent(QPaintEvent* event) {
    if (!m_roll.isRolling()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Rolling characters stay inside the text's line.
    const QFontMetricsF fm(font());
    const QRectF area = contentsRect();
    painter.setClipRect(QRectF(area.left(), area.top() + (area.height() - fm.height()) / 2,
                               area.width(), fm.height()));
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    paintCells(painter, m_roll.text(), false, {});
    paintCells(painter, m_roll.previous(), true, m_roll.outgoing());
    paintCells(painter, m_roll.text(), true, m_roll.incoming());
}

} // namespace tolvin
