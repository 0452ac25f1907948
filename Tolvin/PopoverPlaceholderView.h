#pragma once

#include <QWidget>

namespace tolvin {

// The popover's content until its screens exist: its size, in the
// instrument's background.
class PopoverPlaceholderView : public QWidget {
public:
    explicit PopoverPlaceholderView(QSize size, QWidget* parent = nullptr);
};

} // namespace tolvin
