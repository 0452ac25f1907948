#include "GoalText.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tolvin {

GoalText::GoalText(QWidget* parent)
    : QWidget(parent), m_font(Instrument::instrumentFont(19, QFont::Medium, true)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GoalText::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QStringList GoalText::lines(qreal width) const {
    QStringList out;
    if (m_text.isEmpty() || width <= 0) {
        return out;
    }
    const QFontMetricsF fm(m_font);
    QTextLayout layout(m_text, m_font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (out.size() == maximumLines - 1) {
            // The last line allowed takes the rest, cut to fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            out << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int GoalText::heightForWidth(int width) const {
    const QFontMetricsF fm(m_font);
    const auto n = std::max<qsizetype>(lines(width).size(), 1);
    return int(std::ceil(n * fm.lineSpacing()));
}

QSize GoalText::sizeHint() const {
    return {340, heightForWidth(340)};
}

void GoalText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(Instrument::Palette::label());
    const QFontMetricsF fm(m_font);
    qreal y = 0;
    for (const QString& line : lines(width())) {
        painter.drawText(QRectF(0, y, width(), fm.lineSpacing()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
        y += fm.lineSpacing();
    }
}

} // namespace tolvin
