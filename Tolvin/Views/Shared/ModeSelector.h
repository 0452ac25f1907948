#pragma once

#include "FocusTab.h"
#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QWidget>
#include <array>

namespace tolvin {

class ModeButton;

// A sunken well with the three tab buttons and a raised plate that slides to
// the chosen one; the plate's front edge travels on a faster spring than its
// rear edge, so it stretches and catches up.
class ModeSelector : public QWidget {
    Q_OBJECT
public:
    explicit ModeSelector(FocusTab selection = FocusTab::start, QWidget* parent = nullptr);

    static constexpr qreal inset = 4;
    static constexpr qreal spacing = 4;
    static constexpr int height = 48;
    static constexpr Spring fastEdge{0.26, 0.7};
    static constexpr Spring slowEdge{0.48, 0.62};

    FocusTab selection() const { return m_selection; }
    // A change from outside: the plate moves, nothing is heard or felt.
    void setSelection(FocusTab tab);
    // A button's choice: the mode-switch feedback, then the selection.
    void select(FocusTab tab);

    double leadingEdge() const { return m_leading.value(); }
    double trailingEdge() const { return m_trailing.value(); }
    qreal slotWidth() const;
    QRectF plateRect() const;
    ModeButton* button(FocusTab tab) const { return m_buttons[std::size_t(FocusTabs::index(tab))]; }

    QSize sizeHint() const override { return {400, height}; }

Q_SIGNALS:
    void selectionChanged(FocusTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void flyIndicator(FocusTab from, FocusTab to);

    FocusTab m_selection;
    std::array<ModeButton*, 3> m_buttons{};
    AnimatedValue m_leading;
    AnimatedValue m_trailing;
};

} // namespace tolvin
