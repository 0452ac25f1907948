#pragma once

#include <QWidget>
#include <functional>

namespace tolvin {

// The alert's window: borderless, floating on every desktop; it takes the
// keyboard so Return and Escape answer it at once.
class BlockAlertPanel : public QWidget {
public:
    BlockAlertPanel();
    std::function<void()> onCancel;
    // Shows the panel in front and gives it the keyboard.
    void showAndTakeKeyboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace tolvin
