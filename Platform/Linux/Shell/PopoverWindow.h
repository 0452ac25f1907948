#pragma once

#include <QWidget>
#include <functional>

namespace tolvin {

// The popover's top-level window: closing it (the window manager, Escape)
// goes through the popover.
class PopoverWindow : public QWidget {
    Q_OBJECT
public:
    PopoverWindow();
    std::function<void()> onCloseRequest;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tolvin
