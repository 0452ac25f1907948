#include "BlockAlertPanel.h"

#include "Platform/Linux/Shell/X11WindowHints.h"

#include <QKeyEvent>
#include <QWindow>

namespace tolvin {

BlockAlertPanel::BlockAlertPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Tolvin"));
}

void BlockAlertPanel::makeKeyAndOrderFront() {
    show();
    raise();
}

void BlockAlertPanel::acceptFocus() {
    if (auto* window = windowHandle(); window && (window->flags() & Qt::WindowDoesNotAcceptFocus)) {
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    }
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

void BlockAlertPanel::enterEvent(QEnterEvent* event) {
    acceptFocus();
    QWidget::enterEvent(event);
}

void BlockAlertPanel::mousePressEvent(QMouseEvent* event) {
    acceptFocus();
    activateWindow();
    QWidget::mousePressEvent(event);
}

void BlockAlertPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keepOnAllDesktopsAndAbove(this);
}

} // namespace tolvin
