#include "BlockAlertPanel.h"

#include "Platform/Linux/Shell/X11WindowHints.h"

#include <QKeyEvent>
#include <QWindow>

namespace tolvin {

BlockAlertPanel::BlockAlertPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Tolvin"));
}

void BlockAlertPanel::showAndTakeKeyboard() {
    show();
    raise();
    activateWindow();
}

void BlockAlertPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onCancel) {
            onCancel();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void BlockAlertPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keepOnAllDesktopsAndAbove(this);
}

} // namespace tolvin
