#include "ListCardTitle.h"

#include "Instrument.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tolvin {

ListCardTitle::ListCardTitle(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setFont(Instrument::instrumentFont(14, QFont::Medium, true));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(text);
}

void ListCardTitle::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QStringList ListCardTitle::lines(qreal width) const {
    QStringList out;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (i == 1 && line.textStart() + line.textLength() < m_text.size()) {
            // Whatever does not fit on the second line ends in an ellipsis.
            out << QFontMetricsF(font()).elidedText(m_text.mid(line.textStart()), Qt::ElideRight,
                                                    width);
            break;
        }
        out << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int ListCardTitle::heightForWidth(int width) const {
    const int n = std::max<qsizetype>(1, lines(width).size());
    return int(std::ceil(QFontMetricsF(font()).lineSpacing() * n));
}

QSize ListCardTitle::sizeHint() const {
    return {int(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1,
            heightForWidth(width() > 0 ? width() : 300)};
}

void ListCardTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Instrument::Palette::label());
    const QFontMetricsF fm(font());
    qreal y = fm.ascent();
    for (const QString& line : lines(width())) {
        painter.drawText(QPointF(0, y), line);
        y += fm.lineSpacing();
    }
}

} // namespace tolvin
