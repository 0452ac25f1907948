#include "ModeButton.h"

#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QPainter>

namespace tolvin {

ModeButton::ModeButton(FocusTab tab, bool selected, QWidget* parent)
    : KeyButton(NudgeButtonStyle{}, parent), m_tab(tab), m_selected(selected),
      m_amber(selected ? 1 : 0) {
    Environment::setKeyClicks(this, false);
    setToolTip(FocusTabs::title(tab));
    setAccessibleName(FocusTabs::title(tab));
    // Checked stands for the selected trait; clicking never toggles it.
    setCheckable(true);
    setChecked(selected);
    m_amber.onChange([this] { update(); });
    m_pop.onChange([this] { update(); });
}

void ModeButton::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    setChecked(selected);
    if (selected) {
        KeyframeTrack pop(1);
        pop.cubic(1, 0.08)
            .spring(1.18, 0.14, Spring::withDuration(0.5, 0.15))
            .spring(1, 0.3, Spring::withDuration(0.5, 0.3));
        m_pop.play(pop);
        m_amber.animateTo(1, Animation::easeOut(0.2).delayed(0.08));
    } else {
        m_pop.stop();
        m_amber.animateTo(0, Animation::easeOut(0.2));
    }
}

QColor ModeButton::iconColor() const {
    const QColor& a = Instrument::Palette::labelTertiary();
    const QColor& b = Instrument::Palette::amber();
    const qreal t = m_amber.value();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void ModeButton::paintLabel(QPainter& painter, const QRectF& rect, const PaintEffects& effects) {
    const qreal s = iconScale();
    painter.save();
    painter.translate(rect.center());
    painter.scale(s, s);
    Symbols::paint(painter, FocusTabs::icon(m_tab), QPointF(), 17, QFont::Medium,
                   effects.apply(iconColor()));
    painter.restore();
}

} // namespace tolvin
