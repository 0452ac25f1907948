#pragma once

#include <QColor>
#include <QString>
#include <functional>

namespace tolvin {

// One action behind a swipe row: a square key and a context-menu item. Its
// identity is its symbol, so the actions of one row use distinct symbols.
struct SwipeAction {
    QString title;
    QString systemImage;
    QColor tint;
    bool isEnabled = true;
    bool isDestructive = false;
    std::function<void()> action;

    const QString& id() const { return systemImage; }
};

} // namespace tolvin
