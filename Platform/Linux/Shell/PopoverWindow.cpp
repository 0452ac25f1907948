#include "PopoverWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace tolvin {

PopoverWindow::PopoverWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Tolvin"));
}

void PopoverWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (onCloseRequest) {
        onCloseRequest();
    }
}

void PopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && onCloseRequest) {
        onCloseRequest();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tolvin
