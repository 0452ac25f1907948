#pragma once

#include <QWidget>
#include <functional>

namespace tolvin {

// The alert's window: borderless, floating on every desktop, shaped to the
// view's rounded outline so its corners show what lies behind even without a
// compositor. It takes the keyboard so Return and Escape answer it at once.
class BlockAlertPanel : public QWidget {
public:
    BlockAlertPanel();
    std::function<void()> onCancel;
    // Mapped and raised over the other windows.
    void showInFront();
    // Takes the keyboard focus (once mapped).
    void takeKeyboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tolvin
