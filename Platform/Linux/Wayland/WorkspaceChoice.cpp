#include "WorkspaceChoice.h"

namespace tolvin {

WorkspaceChoice WorkspaceChoice::choose(const SessionProbe& probe) {
    if (!probe.isWaylandSession()) {
        return {WorkspaceRealisation::X11, {}};
    }
    if (probe.kwinOnBus()) {
        return {WorkspaceRealisation::KWin, {}};
    }
    if (probe.shellExtensionAnswers()) {
        return {WorkspaceRealisation::GnomeShell, {}};
    }
    if (probe.shellExtensionInstalled()) {
        return {WorkspaceRealisation::X11ClientsOnly,
                "Tolvin's GNOME Shell extension is installed but not enabled: enable it with "
                "\"gnome-extensions enable tolvin@tolvin.org\" and log out and in once"};
    }
    return {WorkspaceRealisation::X11ClientsOnly, {}};
}

} // namespace tolvin
