#pragma once

#include "FocusTab.h"
#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/KeyframeAnimator.h"

namespace tolvin {

// One icon button of the mode selector: a silent nudge (the selector plays
// the mode-switch sound), amber when selected, popping as it becomes so.
class ModeButton : public KeyButton {
public:
    ModeButton(FocusTab tab, bool selected, QWidget* parent = nullptr);

    FocusTab tab() const { return m_tab; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QColor iconColor() const;
    qreal iconScale() const { return m_pop.value(); }

protected:
    void nextCheckState() override {}
    void paintLabel(QPainter& painter, const QRectF& rect, const PaintEffects& effects) override;

private:
    FocusTab m_tab;
    bool m_selected;
    AnimatedValue m_amber;
    KeyframeAnimator m_pop{1};
};

} // namespace tolvin
