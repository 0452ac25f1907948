#include "ControlButton.h"

#include "Tolvin/Views/Theme/Bevel.h"

namespace tolvin {

ControlButton::ControlButton(const QString& accessibilityLabel, QWidget* parent)
    : KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), 8, false}, parent) {
    setContentsMargins(0, padding, 0, padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibilityLabel(accessibilityLabel);
}

void ControlButton::setAccessibilityLabel(const QString& label) {
    setAccessibleName(label);
    setToolTip(label);
}

QSize ControlButton::sizeHint() const {
    return {KeyButton::sizeHint().width(), labelHeight + 2 * padding};
}

} // namespace tolvin
