#include "StatusStripWindow.h"

#include "StatusImageRendering.h"
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace tolvin {

StatusStripWindow::StatusStripWindow(double thickness, QFont labelFont)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_thickness(thickness), m_font(std::move(labelFont)) {
    setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Tolvin"));
    setFixedHeight(static_cast<int>(m_thickness));
    // Stays in the primary screen's corner when the screens or panels change.
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        watchScreen(screen);
        placeOnScreen();
    });
    watchScreen(QGuiApplication::primaryScreen());
}

void StatusStripWindow::watchScreen(QScreen* screen) {
    if (screen) {
        connect(screen, &QScreen::geometryChanged, this, &StatusStripWindow::placeOnScreen,
                Qt::UniqueConnection);
        // The work area changes when a panel comes, goes or resizes.
        connect(screen, &QScreen::availableGeometryChanged, this, &StatusStripWindow::placeOnScreen,
                Qt::UniqueConnection);
    }
}

QColor StatusStripWindow::background() {
    return QColor(0x1C, 0x1C, 0x1E);
}
QColor StatusStripWindow::foreground() {
    return QColor(0xE8, 0xE8, 0xE8);
}

void StatusStripWindow::setLook(const Look& look) {
    const bool lengthChanged = static_cast<int>(look.length) != static_cast<int>(m_look.length);
    const bool drawnChanged =
        look.markVersion != m_look.markVersion || look.label != m_look.label ||
        look.labelHidden != m_look.labelHidden || look.alpha != m_look.alpha ||
        look.contentInset != m_look.contentInset || look.gap != m_look.gap;
    m_look = look;
    setAccessibleName(look.accessibleName);
    if (lengthChanged) {
        placeOnScreen();
    }
    if (drawnChanged || lengthChanged) {
        update();
    }
}

void StatusStripWindow::placeOnScreen() {
    const int width = std::max(1, static_cast<int>(m_look.length));
    setFixedWidth(width);
    if (auto* screen = QGuiApplication::primaryScreen()) {
        // Inside the work area: panels reserve their edges with struts, and the
        // window manager leaves them out of it (_NET_WORKAREA).
        const QRect area = screen->availableGeometry();
        move(area.x() + area.width() - width, area.y());
    }
}

void StatusStripWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background());
    p.setOpacity(std::clamp(m_look.alpha, 0.0, 1.0));
    const qreal scale = devicePixelRatioF();
    if (m_markImageVersion != m_look.markVersion || m_markImageScale != scale) {
        const QSize pixels(static_cast<int>(std::lround(m_look.mark.width * scale)),
                           static_cast<int>(std::lround(m_look.mark.height * scale)));
        m_markImage = renderStatusImage(m_look.mark, pixels, foreground(), 1.0);
        m_markImage.setDevicePixelRatio(scale);
        m_markImageVersion = m_look.markVersion;
        m_markImageScale = scale;
    }
    const double markY = std::round((height() - m_look.mark.height) / 2);
    p.drawImage(QPointF(m_look.contentInset, markY), m_markImage);
    if (!m_look.labelHidden && !m_look.label.isEmpty()) {
        p.setFont(m_font);
        p.setPen(foreground());
        const double x = m_look.contentInset + m_look.mark.width + m_look.gap;
        // No right edge: the strip's length clips the text.
        p.drawText(QRectF(x, 0, 1000, height()), Qt::AlignLeft | Qt::AlignVCenter, m_look.label);
    }
}

void StatusStripWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClick) {
        onClick();
    } else if (event->button() == Qt::RightButton && onContextMenu) {
        onContextMenu();
    }
}

void StatusStripWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (onMoved) {
        onMoved();
    }
}

void StatusStripWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keepOnAllDesktopsAndAbove(this);
}

} // namespace tolvin
