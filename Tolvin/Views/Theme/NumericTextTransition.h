#pragma once

#include "AnimatedValue.h"
#include "Spring.h"

#include <QString>
#include <functional>

namespace tolvin {

// Rolling digits: when a number's text changes, each character that differs
// slides out of its cell while the new one slides in, downward when the
// number counts down and upward when it counts up. Characters that stay put
// do not move; a text of another length rolls whole.
class NumericTextTransition {
public:
    NumericTextTransition();

    void onChange(std::function<void()> handler) { m_roll.onChange(std::move(handler)); }

    // Moves from the shown text to `text`; `animated` false settles at once.
    void change(const QString& text, bool countsDown, Spring spring, bool animated);
    // Ends any roll (nothing moves behind a hidden view).
    void settle();

    const QString& text() const { return m_text; }
    const QString& previous() const { return m_previous; }
    bool isRolling() const { return progress() < 1; }
    qreal progress() const;

    struct Cell {
        qreal opacity = 1;
        qreal offset = 0; // vertical, in line heights
    };
    // Whether the character at `index` takes part in the roll.
    bool rolls(int index) const;
    // Where the outgoing and incoming characters of a rolling cell sit.
    Cell outgoing() const;
    Cell incoming() const;

private:
    QString m_text;
    QString m_previous;
    bool m_countsDown = true;
    AnimatedValue m_roll{1};
};

} // namespace tolvin
