#pragma once

#include "Tolvin/Views/Theme/KeyButton.h"

namespace tolvin {

// A key of the running screen: 43 points tall, its accessibility label also
// its tooltip.
class ControlButton : public KeyButton {
public:
    explicit ControlButton(const QString& accessibilityLabel, QWidget* parent = nullptr);

    void setAccessibilityLabel(const QString& label);
    QString accessibilityLabel() const { return accessibleName(); }

    static constexpr int labelHeight = 17;
    static constexpr int padding = 13;

    QSize sizeHint() const override;
};

} // namespace tolvin
