#include "LineSpacedLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tolvin {

LineSpacedLabel::LineSpacedLabel(const QString& text, qreal spacing, QWidget* parent)
    : QLabel(parent), m_spacing(spacing) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList LineSpacedLabel::lines(qreal width) const {
    QStringList out;
    const QString content = text();
    QTextLayout layout(content, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        out << content.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int LineSpacedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const auto n = std::max<qsizetype>(1, lines(width - m.left() - m.right()).size());
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    return int(std::ceil(n * lineHeight + (n - 1) * m_spacing)) + m.top() + m.bottom();
}

QSize LineSpacedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    const int w =
        int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + m.left() + m.right();
    return {w, heightForWidth(width() > 0 ? width() : w)};
}

QSize LineSpacedLabel::minimumSizeHint() const {
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void LineSpacedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF box = contentsRect();
    const QFontMetricsF fm(font());
    qreal y = box.top() + fm.ascent();
    for (const QString& line : lines(box.width())) {
        painter.drawText(QPointF(box.left(), y), line);
        y += fm.lineSpacing() + m_spacing;
    }
}

} // namespace tolvin
