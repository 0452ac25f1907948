#pragma once

#include "Platform/Workspace.h"
#include "WindowIcon.h"
#include "XdgApplicationFolders.h"

#include <QIcon>
#include <QImage>
#include <string>

namespace tolvin {

// Pictures for applications known by their display names: the Icon of the
// entry listed in the application folders (through the icon theme, or an
// absolute path), else that of the first running application of the name,
// whose windows' own icon stands in when it has no entry.
class ApplicationIcons {
public:
    ApplicationIcons(const XdgApplicationFolders& folders, const Workspace* workspace);

    // "/Applications", "/System/Applications" and "<home>/Applications" in
    // turn, then the running applications; a null icon when none has one.
    QIcon iconForDisplayName(const std::string& name, int size) const;
    // The icon of the entry listed at "<folder>/<Name>.app".
    QIcon iconForFile(const std::string& path) const;
    QIcon iconForRunningApplication(const RunningApplication& app, int size) const;

    // An entry's Icon value: a theme icon name or an absolute file path.
    static QIcon iconForIconName(const std::string& icon);
    static QImage image(const WindowIcon& icon);

private:
    const XdgApplicationFolders& m_folders;
    const Workspace* m_workspace;
};

} // namespace tolvin
