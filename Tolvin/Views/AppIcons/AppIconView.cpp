#include "AppIconView.h"

#include "Platform/ApplicationFolders.h"
#include "Platform/ApplicationIconProvider.h"
#include "Platform/Platform.h"
#include "Platform/Workspace.h"
#include "Tolvin/Views/ScreenText.h"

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
    m_icon.setIcon(findAppIcon(m_appName));
    m_lookedUp = true;
    update();
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_icon.paint(painter, rect());
}

} // namespace tolvin
