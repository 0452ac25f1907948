#include "AppIconView.h"

#include "Platform/ApplicationFolders.h"
#include "Platform/ApplicationIconProvider.h"
#include "Platform/Platform.h"
#include "Platform/Workspace.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QPainter>
#include <memory>

namespace tolvin {

namespace {

std::unique_ptr<std::vector<std::string>>& dirs() {
    static std::unique_ptr<std::vector<std::string>> folders;
    return folders;
}

// The first running application whose name is `name`; null when none.
RunningApplicationPtr runningNamed(const std::string& name) {
    const Workspace* workspace = Platform::current().workspace;
    if (!workspace) {
        return nullptr;
    }
    for (const auto& app : workspace->runningApplications()) {
        if (!app) {
            continue;
        }
        if (const auto n = app->localizedName(); n && ScreenText::sameText(*n, name)) {
            return app;
        }
    }
    return nullptr;
}

bool installedAt(const std::string& path) {
    const ApplicationFolders* folders = Platform::current().applicationFolders;
    return folders && folders->fileExists(path);
}

const QColor& systemBlue() {
    static const QColor blue(0, 122, 255);
    return blue;
}

} // namespace

AppIconView::AppIconView(const std::string& appName, QWidget* parent)
    : QWidget(parent), m_appName(appName) {
    setAccessibleName(QString::fromStdString(appName));
}

const std::vector<std::string>& AppIconView::applicationDirs() {
    auto& folders = dirs();
    if (!folders) {
        const ApplicationFolders* layer = Platform::current().applicationFolders;
        std::string home = layer ? layer->homeDirectoryForCurrentUser() : std::string();
        while (home.size() > 1 && home.back() == '/') {
            home.pop_back();
        }
        folders = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
            "/Applications", "/System/Applications", (home == "/" ? "" : home) + "/Applications"});
    }
    return *folders;
}

void AppIconView::resetForTesting() {
    dirs().reset();
}

QIcon AppIconView::findAppIcon(const std::string& name) {
    const ApplicationIconProvider* icons = Platform::current().applicationIcons;
    for (const std::string& folder : applicationDirs()) {
        const std::string path = folder + "/" + name + ".app";
        if (installedAt(path)) {
            return icons ? icons->iconForFile(path) : QIcon();
        }
    }
    const RunningApplicationPtr app = runningNamed(name);
    if (!app || !icons) {
        return {};
    }
    return icons->iconForRunningApplication(*app);
}

bool AppIconView::appExists(const std::string& name) {
    for (const std::string& folder : applicationDirs()) {
        if (installedAt(folder + "/" + name + ".app")) {
            return true;
        }
    }
    return runningNamed(name) != nullptr;
}

void AppIconView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Looked up again each time the view comes on screen: nothing is cached.
    m_icon = findAppIcon(m_appName);
    m_lookedUp = true;
    update();
}

void AppIconView::paintIcon(QPainter& painter, const QRectF& rect, const QIcon& icon) {
    if (!icon.isNull()) {
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        const QPixmap pixmap = icon.pixmap(QSize(int(side), int(side)), dpr);
        if (!pixmap.isNull()) {
            QSizeF drawn = pixmap.deviceIndependentSize();
            drawn.scale(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.center().x() - drawn.width() / 2,
                                box.center().y() - drawn.height() / 2, drawn.width(),
                                drawn.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(target, pixmap, pixmap.rect());
            return;
        }
    }
    // The glyph spans about its point size; fit it to the smaller side.
    const qreal side = std::min(rect.width(), rect.height()) / 1.15;
    Symbols::paint(painter, QStringLiteral("app.fill"), rect.center(), side, QFont::Normal,
                   systemBlue());
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, rect(), m_icon);
}

} // namespace tolvin
