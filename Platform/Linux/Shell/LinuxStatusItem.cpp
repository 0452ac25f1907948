#include "LinuxStatusItem.h"

#include "Platform/AppInfo.h"
#include "QtApplication.h"
#include "StatusNotifierItem.h"
#include "StatusStripWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <cmath>

namespace tolvin {

LinuxStatusItem::LinuxStatusItem(double length, double thickness, QDBusConnection bus,
                                 QtApplication& application, Log* log)
    : m_length(length), m_thickness(thickness), m_application(application), m_font(labelFont()),
      m_notifier(
          std::make_unique<StatusNotifierItem>(bus, QStringLiteral("org.tolvin.Tolvin"), log)) {
    m_notifier->onActivate = [this](QPoint at) {
        m_activationPoint = (at.isNull()) ? QCursor::pos() : at;
        runAction();
    };
    m_notifier->onContextMenu = [this](QPoint at) {
        m_application.popUpMenu(at.isNull() ? QCursor::pos() : at);
    };
    // Our icon theme: StatusIcons/hicolor/scalable/status/<name>.svg.
    if (const auto icon = m_application.appInfo().resourcePath(
            "tolvin-status-light-symbolic", "svg", "StatusIcons/hicolor/scalable/status")) {
        QDir theme = QFileInfo(QString::fromStdString(*icon)).absoluteDir();
        theme.cd(QStringLiteral("../../.."));
        m_notifier->setIconThemePath(theme.absolutePath());
    }
    connect(m_notifier.get(), &StatusNotifierItem::registrationChanged, this,
            [this](bool registered) { useStrip(!registered); });
    m_notifier->menu().setItems(m_application.applicationMenu());
    m_menuSubscription = m_application.observeMenu(
        [this] { m_notifier->menu().setItems(m_application.applicationMenu()); });
    push();
    if (bus.isConnected()) {
        m_notifier->start();
    } else {
        useStrip(true);
    }
}

LinuxStatusItem::~LinuxStatusItem() = default;

QFont LinuxStatusItem::labelFont() {
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

StatusStripWindow* LinuxStatusItem::strip() const {
    return m_stripInUse ? m_strip.get() : nullptr;
}

void LinuxStatusItem::setLength(double length) {
    if (length == m_length) {
        return;
    }
    m_length = length;
    push();
}

void LinuxStatusItem::installContent(const StatusImage& mark, double contentInset, double gap) {
    m_mark = mark;
    ++m_markVersion;
    m_inset = contentInset;
    m_gap = gap;
    push();
}

void LinuxStatusItem::setLabelText(const std::string& text) {
    const auto label = QString::fromStdString(text);
    if (label == m_label) {
        return;
    }
    m_label = label;
    push();
}

void LinuxStatusItem::setLabelHidden(bool hidden) {
    if (hidden == m_labelHidden) {
        return;
    }
    m_labelHidden = hidden;
    push();
}

double LinuxStatusItem::labelIntrinsicWidth() const {
    return QFontMetricsF(m_font).horizontalAdvance(m_label);
}

void LinuxStatusItem::setAlphaValue(double alpha) {
    if (alpha == m_alpha) {
        return;
    }
    m_alpha = alpha;
    push();
}

void LinuxStatusItem::setAccessibilityLabel(const std::string& label) {
    const auto text = QString::fromStdString(label);
    if (text == m_accessibilityLabel) {
        return;
    }
    m_accessibilityLabel = text;
    push();
}

Rect LinuxStatusItem::markBounds() const {
    return {m_inset, std::round((m_thickness - m_mark.height) / 2), m_mark.width, m_mark.height};
}

Rect LinuxStatusItem::convertToScreen(const Rect& rect) const {
    if (auto* s = strip()) {
        const QPoint origin = s->geometry().topLeft();
        return {rect.x + origin.x(), rect.y + origin.y(), rect.width, rect.height};
    }
    // The panel's click point stands for the middle of the mark.
    const Rect mark = markBounds();
    const double originX = m_activationPoint.x() - mark.midX();
    const double originY = m_activationPoint.y() - mark.midY();
    return {rect.x + originX, rect.y + originY, rect.width, rect.height};
}

Subscription LinuxStatusItem::observeWindowMove(std::function<void()> handler) {
    return m_moved.subscribe(std::move(handler));
}

void LinuxStatusItem::runAction() {
    if (m_filter && m_filter()) {
        return;
    }
    if (m_action) {
        m_action();
    }
}

void LinuxStatusItem::useStrip(bool strip) {
    if (strip && !m_strip) {
        m_strip = std::make_unique<StatusStripWindow>(m_thickness, m_font);
        QtApplication::markPassive(m_strip.get());
        m_strip->onClick = [this] { runAction(); };
        m_strip->onContextMenu = [this] { m_application.popUpMenu(QCursor::pos()); };
        m_strip->onMoved = [this] { m_moved.notify(); };
    }
    m_stripInUse = strip;
    if (m_strip) {
        if (strip) {
            push();
            m_strip->placeOnScreen();
            m_strip->show();
        } else {
            m_strip->hide();
        }
    }
    Q_EMIT presented();
}

void LinuxStatusItem::push() {
    const QString title =
        m_accessibilityLabel.isEmpty() ? QStringLiteral("Tolvin") : m_accessibilityLabel;
    m_notifier->setIcon(m_mark, m_markVersion, m_alpha);
    m_notifier->setLabel(m_labelHidden ? QString() : m_label);
    m_notifier->setTitle(title);
    if (m_strip) {
        StatusStripWindow::Look look;
        look.length = m_length;
        look.mark = m_mark;
        look.markVersion = m_markVersion;
        look.contentInset = m_inset;
        look.gap = m_gap;
        look.label = m_label;
        look.labelHidden = m_labelHidden;
        look.alpha = m_alpha;
        look.accessibleName = title;
        m_strip->setLook(look);
    }
}

} // namespace tolvin
