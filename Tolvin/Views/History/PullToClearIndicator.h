#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QWidget>

namespace tolvin {

class PullToClear;

// The pill over the top of a list being pulled: a ring filling clockwise
// around a trash symbol and "Pull to clear history", turning red with
// "Release to clear history" once armed; it fades in with the pull and sits
// centred in the gap the pull opens. Takes no clicks.
class PullToClearIndicator : public QWidget {
public:
    PullToClearIndicator(const PullToClear& pull, QWidget* parent);

    // Follows the pull; the list's top inset places it.
    void refresh(qreal topInset);

    QString label() const;
    bool isArmed() const;
    // 0 unarmed to 1 armed, on the latch spring.
    qreal armedAmount() const { return m_armed.value(); }
    qreal shownOpacity() const;

    static constexpr int sideInset = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PullToClear& m_pull;
    AnimatedValue m_armed;
    bool m_lastArmed = false;
};

} // namespace tolvin
