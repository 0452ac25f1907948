#include "NumericTextTransition.h"

#include <algorithm>

namespace tolvin {

NumericTextTransition::NumericTextTransition() = default;

void NumericTextTransition::change(const QString& text, bool countsDown, Spring spring,
                                   bool animated) {
    if (text == m_text) {
        return;
    }
    m_previous = m_text;
    m_text = text;
    m_countsDown = countsDown;
    if (!animated || m_previous.isEmpty()) {
        m_roll.set(1);
        return;
    }
    m_roll.set(0);
    m_roll.animateTo(1, Animation::springing(spring));
}

void NumericTextTransition::settle() {
    if (m_roll.isAnimating()) {
        m_roll.set(1);
    }
}

qreal NumericTextTransition::progress() const {
    return std::clamp<qreal>(m_roll.value(), 0, 1);
}

bool NumericTextTransition::rolls(int index) const {
    if (!isRolling()) {
        return false;
    }
    if (m_previous.size() != m_text.size()) {
        return true;
    }
    return index < m_text.size() && m_text[index] != m_previous[index];
}

NumericTextTransition::Cell NumericTextTransition::outgoing() const {
    // Spring overshoot past 1 must not bring the old glyph back.
    const qreal p = progress();
    const qreal direction = m_countsDown ? 1 : -1;
    return {1 - p, direction * m_roll.value()};
}

NumericTextTransition::Cell NumericTextTransition::incoming() const {
    const qreal direction = m_countsDown ? 1 : -1;
    return {progress(), direction * (m_roll.value() - 1)};
}

} // namespace tolvin
