#pragma once

#include <QWidget>

namespace tolvin {

// The settings scene's window: a fixed 720 × 532 instrument panel that the
// user can move by dragging its background. Its panes come with their views.
class SettingsWindow : public QWidget {
public:
    static constexpr QSize kSize{720, 532};
    explicit SettingsWindow(QWidget* parent = nullptr);
    // Shows the window (made once) in front.
    void present();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tolvin
