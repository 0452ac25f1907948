#include "XdgApplicationIconProvider.h"

#include "DesktopEntry.h"

namespace tolvin {

XdgApplicationIconProvider::XdgApplicationIconProvider(const XdgApplicationFolders& folders,
                                                       const Workspace& workspace)
    : listed(folders), m_icons(folders, &workspace) {}

QIcon XdgApplicationIconProvider::iconForFile(const std::string& path) const {
    const auto entry = listed.entryAt(path);
    return entry ? ApplicationIcons::iconForIconName(
                       entry->localeString("Icon", DesktopEntry::environmentLocale()).value_or(""))
                 : QIcon();
}

QIcon XdgApplicationIconProvider::iconForRunningApplication(const RunningApplication& app) const {
    return m_icons.iconForRunningApplication(app, 64);
}

} // namespace tolvin
