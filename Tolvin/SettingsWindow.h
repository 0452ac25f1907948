#pragma once

#include "Tolvin/Views/Settings/SettingsView.h"

#include <QPointer>
#include <QWidget>

namespace tolvin {

class FocusManager;

// The settings scene's window: frameless and of fixed size, its content the
// settings view with its own title strip (dragging it moves the window).
// Ctrl+W and the window manager's close close it; closing drops the view, so
// the next opening starts afresh on the stored pane. While the window is on
// screen (shown and not minimised) it holds the interface-sound engine.
class SettingsWindow : public QWidget {
public:
    explicit SettingsWindow(FocusManager* focusManager = nullptr, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window in front, with a view made now if it had none.
    void present();
    SettingsView* view() const { return m_view; }
    bool holdsSoundEngine() const { return m_holding; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateHold();

    FocusManager* m_focusManager;
    QPointer<SettingsView> m_view;
    bool m_holding = false;
};

} // namespace tolvin
