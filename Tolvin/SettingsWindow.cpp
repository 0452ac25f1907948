#include "SettingsWindow.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QMouseEvent>
#include <QWindow>

namespace tolvin {

SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(kSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Instrument::Palette::panel());
    setPalette(palette);
    setAutoFillBackground(true);
}

void SettingsWindow::present() {
    show();
    raise();
    activateWindow();
}

void SettingsWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace tolvin
