#pragma once

#include <string>

namespace tolvin {

// What the session offers for reading and hiding other applications' windows.
// Each question is asked only when the answer can change the choice.
class SessionProbe {
public:
    virtual ~SessionProbe() = default;
    virtual bool isWaylandSession() const = 0;
    // org.kde.KWin has an owner on the session bus.
    virtual bool kwinOnBus() const = 0;
    // Tolvin's GNOME Shell extension answers on the session bus.
    virtual bool shellExtensionAnswers() const = 0;
    // The extension is installed in a user or system extensions folder.
    virtual bool shellExtensionInstalled() const = 0;
};

enum class WorkspaceRealisation {
    X11,            // an X11 session
    KWin,           // Plasma on Wayland: Tolvin's KWin script
    GnomeShell,     // GNOME on Wayland: Tolvin's Shell extension
    X11ClientsOnly, // another Wayland compositor: the XWayland clients
};

struct WorkspaceChoice {
    WorkspaceRealisation realisation = WorkspaceRealisation::X11;
    // One line for the log, or empty.
    std::string logLine;

    static WorkspaceChoice choose(const SessionProbe& probe);
};

} // namespace tolvin
