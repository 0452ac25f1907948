#include "CrossFadeText.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
#include <cmath>

namespace tolvin {

CrossFadeText::CrossFadeText(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), m_font(font), m_color(color) {
    m_fade.onChange([this] { update(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CrossFadeText::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_previous = m_text;
    m_text = text;
    setAccessibleName(text);
    if (m_previous.isEmpty() || !isVisible()) {
        m_fade.set(1);
    } else {
        m_fade.set(0);
        m_fade.animateTo(1, Animation::springing(Instrument::Motion::scene));
    }
    updateGeometry();
    update();
}

QSize CrossFadeText::sizeHint() const {
    const QFontMetrics fm(m_font);
    return {fm.horizontalAdvance(m_text), fm.height()};
}

void CrossFadeText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const qreal f = std::clamp<qreal>(m_fade.value(), 0, 1);
    if (f < 1 && !m_previous.isEmpty()) {
        painter.setOpacity(1 - f);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_previous);
    }
    painter.setOpacity(f);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace tolvin
