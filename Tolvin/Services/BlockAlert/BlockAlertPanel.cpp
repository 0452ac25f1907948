#include "BlockAlertPanel.h"

#include "BlockAlertView.h"
#include "Platform/FloatingPanels.h"
#include "Platform/Platform.h"

#include <QKeyEvent>

namespace tolvin {

BlockAlertPanel::BlockAlertPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Tolvin"));
}

void BlockAlertPanel::showInFront() {
    show();
    raise();
}

void BlockAlertPanel::takeKeyboard() {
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
    if (auto* panels = Platform::current().floatingPanels) {
        panels->floatOnAllDesktops(winId());
    }
}

void BlockAlertPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's shape: without a compositor nothing outside it is drawn.
    setMask(BlockAlertView::outline(QRectF(rect())).toFillPolygon().toPolygon());
}

} // namespace tolvin
