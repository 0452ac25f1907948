#include "BlockAlertPanel.h"

#include "BlockAlertView.h"
#include "Platform/FloatingPanels.h"
#include "Platform/Platform.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>

namespace tolvin {

namespace {

// The whole pixels that `shape` covers by a quarter or more: an X window
// shape has no partial pixels, and those on the edge carry the hairline.
QRegion pixelsCovered(const QPainterPath& shape, QSize size) {
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, Qt::black);
    }
    QRegion region;
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width();) {
            if (row[x] < 64) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < coverage.width() && row[x] >= 64) {
                ++x;
            }
            region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

} // namespace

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
    setMask(pixelsCovered(BlockAlertView::outline(QRectF(rect())), size()));
}

} // namespace tolvin
