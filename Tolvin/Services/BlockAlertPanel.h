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
    // Frame origin in screen coordinates.
    void setFrameOrigin(QPoint origin) { move(origin); }
    void makeKeyAndOrderFront();
    void orderOut() { hide(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace tolvin
