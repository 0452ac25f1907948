#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace tolvin::testing {

// Reads what the X server and its window manager show, for tests that watch
// whole processes.
class X11Probe {
public:
    X11Probe();
    ~X11Probe();
    bool isConnected() const { return m_c != nullptr; }

    std::vector<xcb_window_t> clients();
    std::optional<std::uint32_t> pid(xcb_window_t window);
    QString wmClass(xcb_window_t window);
    QString name(xcb_window_t window);
    // ICCCM WM_STATE: 1 normal, 3 iconic, 0 when absent.
    std::uint32_t wmState(xcb_window_t window);
    bool isViewable(xcb_window_t window);
    // Frame of the window itself in root coordinates.
    QRect geometry(xcb_window_t window);
    // The client windows of a process, or with a WM_CLASS class.
    std::vector<xcb_window_t> clientsOf(std::uint32_t pid);
    std::vector<xcb_window_t> clientsWithClass(const QString& wmClass);
    // Maps and activates a window, as a user restoring it would.
    void restore(xcb_window_t window);
    QImage grab(const QRect& area);
    // The window manager's work area of the first desktop (_NET_WORKAREA).
    std::optional<QRect> workArea();
    // Mapped override-redirect windows on the root: open menus and tooltips.
    std::vector<xcb_window_t> popups();
    // Whether another client holds the keyboard (an open menu does).
    bool keyboardGrabbedElsewhere();

private:
    xcb_atom_t atom(const char* name);
    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
};

} // namespace tolvin::testing
