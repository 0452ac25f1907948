#pragma once

#include "AnimatedValue.h"

#include <QWidget>

namespace tolvin {

// The sunken background of every text field, with an amber ring that fades
// in while the field has focus.
class FieldBackground : public QWidget {
public:
    explicit FieldBackground(QWidget* parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // The ring's current opacity (0.35 when focused and settled).
    qreal ringOpacity() const { return 0.35 * m_ring.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_focused = false;
    AnimatedValue m_ring;
};

} // namespace tolvin
