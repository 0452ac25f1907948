#pragma once

class QWidget;

namespace tolvin {

// What a key gives as it goes down and comes up: the key haptic (when asked
// for) and, unless the subtree turned key clicks off, the key click.
class KeyPressFeedback {
public:
    KeyPressFeedback() = delete;
    // Called on each change of the pressed state, never on first appearance.
    static void changed(const QWidget* context, bool isPressed, bool haptics);
};

} // namespace tolvin
