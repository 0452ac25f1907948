#include "ApplicationIcons.h"

#include "X11RunningApplication.h"

#include <QFileInfo>
#include <QPixmap>

namespace tolvin {

namespace {

QString canonical(const std::string& text) {
    return QString::fromStdString(text).normalized(QString::NormalizationForm_C);
}

} // namespace

ApplicationIcons::ApplicationIcons(const XdgApplicationFolders& folders, const Workspace* workspace)
    : m_folders(folders), m_workspace(workspace) {}

QIcon ApplicationIcons::iconForIconName(const std::string& icon) {
    if (icon.empty()) {
        return {};
    }
    const auto name = QString::fromStdString(icon);
    if (name.startsWith('/')) {
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    }
    if (auto themed = QIcon::fromTheme(name); !themed.isNull()) {
        return themed;
    }
    // Some entries name the icon with its file extension; the theme lookup wants none.
    const QFileInfo info(name);
    const auto suffix = info.suffix().toLower();
    const bool hasImageSuffix = suffix == "png" || suffix == "svg" || suffix == "xpm";
    const auto bare = hasImageSuffix ? info.completeBaseName() : name;
    if (hasImageSuffix) {
        if (auto themed = QIcon::fromTheme(bare); !themed.isNull()) {
            return themed;
        }
    }
    // The last place the icon theme rules look: the data folders' "pixmaps".
    for (const auto& dataDir : DesktopEntryCatalog::dataDirectories()) {
        const auto dir = QString::fromStdString(dataDir) + "/pixmaps/";
        for (const auto* ext : {".png", ".svg", ".xpm"}) {
            const auto path = dir + bare + ext;
            if (QFileInfo(path).isFile()) {
                return QIcon(path);
            }
        }
    }
    return {};
}

QImage ApplicationIcons::image(const WindowIcon& icon) {
    QImage out(icon.width, icon.height, QImage::Format_ARGB32);
    if (out.isNull() || icon.pixels.size() != std::size_t(icon.width) * std::size_t(icon.height)) {
        return {};
    }
    for (int y = 0; y < icon.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < icon.width; ++x) {
            line[x] = icon.pixels[std::size_t(y) * std::size_t(icon.width) + std::size_t(x)];
        }
    }
    return out;
}

QIcon ApplicationIcons::iconForFile(const std::string& path) const {
    const auto entry = m_folders.entryAt(path);
    if (!entry) {
        return {};
    }
    return iconForIconName(
        entry->localeString("Icon", DesktopEntry::environmentLocale()).value_or(""));
}

QIcon ApplicationIcons::iconForRunningApplication(const RunningApplication& app, int size) const {
    const auto* x11 = dynamic_cast<const X11RunningApplication*>(&app);
    if (!x11) {
        return {};
    }
    if (!x11->desktopEntryPath().empty()) {
        return iconForIconName(x11->iconName());
    }
    if (const auto icon = x11->windowIcon(size)) {
        if (const auto picture = image(*icon); !picture.isNull()) {
            return QIcon(QPixmap::fromImage(picture));
        }
    }
    return {};
}

QIcon ApplicationIcons::iconForDisplayName(const std::string& name, int size) const {
    for (const auto& folder : {std::string("/Applications"), std::string("/System/Applications"),
                               m_folders.homeDirectoryForCurrentUser() + "/Applications"}) {
        const auto path = folder + "/" + name + ".app";
        if (m_folders.fileExists(path)) {
            return iconForFile(path);
        }
    }
    if (!m_workspace) {
        return {};
    }
    const auto wanted = canonical(name);
    for (const auto& app : m_workspace->runningApplications()) {
        if (const auto appName = app ? app->localizedName() : std::nullopt;
            appName && canonical(*appName) == wanted) {
            return iconForRunningApplication(*app, size);
        }
    }
    return {};
}

} // namespace tolvin
