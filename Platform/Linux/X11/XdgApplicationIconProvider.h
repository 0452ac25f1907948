#pragma once

#include "ApplicationIcons.h"
#include "Platform/ApplicationIconProvider.h"
#include "TurnListedApplicationFolders.h"
#include "XdgApplicationFolders.h"

namespace tolvin {

class Workspace;

// Application pictures from the desktop entries, the icon theme and the
// windows' own icons; the entries as this turn of the event loop read them.
class XdgApplicationIconProvider : public ApplicationIconProvider {
public:
    XdgApplicationIconProvider(const XdgApplicationFolders& folders, const Workspace& workspace);
    QIcon iconForFile(const std::string& path) const override;
    QIcon iconForRunningApplication(const RunningApplication& app) const override;

    TurnListedApplicationFolders listed;

private:
    ApplicationIcons m_icons;
};

} // namespace tolvin
