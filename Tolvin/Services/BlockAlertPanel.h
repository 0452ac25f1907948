#pragma once

#include <QWidget>
#include <functional>

namespace tolvin {

// The alert's window: borderless, floating on every desktop, and it leaves
// the focus with the application in use until the pointer comes over it.
class BlockAlertPanel : public QWidget {
public:
    BlockAlertPanel();
    std::function<void()> onCancel;
    // Frame origin in screen coordinates.
    void setFrameOrigin(QPoint origin) { move(origin); }
    void makeKeyAndOrderFront();
    void orderOut() { hide(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void acceptFocus();
};

} // namespace tolvin
