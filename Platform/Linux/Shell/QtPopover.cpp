#include "QtPopover.h"

#include "Platform/WidgetPopoverContent.h"
#include "PopoverWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace tolvin {

QtPopover::QtPopover() : m_window(new PopoverWindow) {
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_window->setFixedSize(static_cast<int>(m_size.width), static_cast<int>(m_size.height));
    m_window->onCloseRequest = [this] { performClose(); };
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &QtPopover::focusChanged);
}

QtPopover::~QtPopover() {
    delete m_window;
}

QWidget* QtPopover::window() const {
    return m_window;
}

void QtPopover::setContentSize(Size size) {
    m_size = size;
    m_window->setFixedSize(static_cast<int>(std::lround(size.width)),
                           static_cast<int>(std::lround(size.height)));
    if (m_shown) {
        reposition();
    }
}

void QtPopover::setAppearance(Appearance appearance) {
    if (appearance == Appearance::darkAqua) {
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, QColor(0x0E, 0x0E, 0x0F));
        palette.setColor(QPalette::WindowText, QColor(0xF2, 0xF2, 0xF2));
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
    }
}

void QtPopover::setContentViewController(std::unique_ptr<PopoverContent> content) {
    auto* widgetContent = dynamic_cast<WidgetPopoverContent*>(content.get());
    if (!widgetContent) {
        return;
    }
    auto* layout = m_window->layout();
    while (auto* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (auto view = widgetContent->take()) {
        layout->addWidget(view.release());
    }
}

Rect QtPopover::placement(const Rect& anchor, Size size, RectEdge edge, const Rect& available) {
    double x = std::round(anchor.midX() - size.width / 2);
    double y = 0;
    const double below = anchor.y + anchor.height;
    const double above = anchor.y - size.height;
    const double bottom = available.y + available.height;
    if (edge == RectEdge::maxY) {
        y = above >= available.y ? above : below;
    } else {
        y = below + size.height <= bottom ? below : above;
    }
    x = std::clamp(x, available.x,
                   std::max(available.x, available.x + available.width - size.width));
    y = std::clamp(y, available.y, std::max(available.y, bottom - size.height));
    return {x, std::round(y), size.width, size.height};
}

void QtPopover::reposition() {
    if (!m_view) {
        return;
    }
    const Rect anchor = m_view->convertToScreen(m_rect);
    QScreen* screen = QGuiApplication::screenAt(
        QPoint(static_cast<int>(anchor.midX()), static_cast<int>(anchor.midY())));
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    Rect available{0, 0, 1e6, 1e6};
    if (screen) {
        const QRect a = screen->availableGeometry();
        available = {double(a.x()), double(a.y()), double(a.width()), double(a.height())};
    }
    const Rect frame = placement(anchor, m_size, m_edge, available);
    m_window->move(static_cast<int>(frame.x), static_cast<int>(frame.y));
}

void QtPopover::show(const Rect& rect, const StatusBarButton& view, RectEdge preferredEdge) {
    m_view = &view;
    m_rect = rect;
    m_edge = preferredEdge;
    reposition();
    if (m_shown) {
        return;
    }
    m_shown = true;
    m_hadFocus = false;
    m_window->show();
    m_window->raise();
    if (m_delegate) {
        m_delegate->popoverDidShow();
    }
}

void QtPopover::setPositioningRect(const Rect& rect) {
    m_rect = rect;
    if (m_shown) {
        reposition();
    }
}

void QtPopover::performClose() {
    if (!m_shown) {
        return;
    }
    m_shown = false;
    m_window->hide();
    if (m_delegate) {
        m_delegate->popoverDidClose();
    }
}

void QtPopover::presentSheet(QWidget* sheet) {
    sheet->setParent(m_window, Qt::Dialog);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

bool QtPopover::isOwnSheet(QWindow* window) const {
    const QWindow* own = m_window->windowHandle();
    for (auto* w = window; w; w = w->transientParent()) {
        if (w == own) {
            return true;
        }
    }
    return false;
}

void QtPopover::focusChanged(QWindow* focus) {
    if (!m_shown || m_behavior != PopoverBehavior::transient) {
        return;
    }
    if (focus && isOwnSheet(focus)) {
        m_hadFocus = true;
        return;
    }
    if (m_hadFocus) {
        m_transientClose = std::chrono::steady_clock::now();
        performClose();
    }
}

bool QtPopover::closedByTransienceWithin(double seconds) const {
    if (m_transientClose == std::chrono::steady_clock::time_point{}) {
        return false;
    }
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - m_transientClose;
    return since.count() <= seconds;
}

} // namespace tolvin
