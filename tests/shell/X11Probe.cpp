#include "X11Probe.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <cstring>

namespace tolvin::testing {

X11Probe::X11Probe() {
    if (!std::getenv("DISPLAY")) {
        return;
    }
    m_c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_c)) {
        xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
}

X11Probe::~X11Probe() {
    if (m_c) {
        xcb_disconnect(m_c);
    }
}

xcb_atom_t X11Probe::atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

std::vector<std::uint32_t> X11Probe::cardinals(xcb_window_t window, xcb_atom_t property,
                                               xcb_atom_t type) {
    std::vector<std::uint32_t> out;
    auto* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, window, property, type, 0, 4096), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        out.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

std::vector<xcb_window_t> X11Probe::clients() {
    if (!m_c) {
        return {};
    }
    return cardinals(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
}

std::optional<std::uint32_t> X11Probe::pid(xcb_window_t window) {
    const auto values = cardinals(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (values.empty()) {
        return std::nullopt;
    }
    return values.front();
}

QString X11Probe::wmClass(xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    QString out;
    if (reply) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply);
        const auto parts = QByteArray(data, length).split('\0');
        out = parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();
    }
    std::free(reply);
    return out;
}

QString X11Probe::name(xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
        nullptr);
    QString out;
    if (reply) {
        out = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return out;
}

std::uint32_t X11Probe::wmState(xcb_window_t window) {
    const xcb_atom_t state = atom("WM_STATE");
    const auto values = cardinals(window, state, state);
    return values.empty() ? 0 : values.front();
}

bool X11Probe::isViewable(xcb_window_t window) {
    auto* reply =
        xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

QRect X11Probe::geometry(xcb_window_t window) {
    auto* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
    if (!g) {
        return {};
    }
    auto* t = xcb_translate_coordinates_reply(
        m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
    const QRect rect(t ? t->dst_x : 0, t ? t->dst_y : 0, g->width, g->height);
    std::free(t);
    std::free(g);
    return rect;
}

std::vector<xcb_window_t> X11Probe::clientsOf(std::uint32_t processId) {
    // Docks and override-redirect windows are not in the client list: walk the
    // root's children and the window manager's frames.
    std::vector<xcb_window_t> out;
    std::vector<xcb_window_t> level{m_root};
    for (int depth = 0; depth < 2 && m_c; ++depth) {
        std::vector<xcb_window_t> next;
        for (auto parent : level) {
            auto* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, parent), nullptr);
            if (!tree) {
                continue;
            }
            const auto* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                next.push_back(children[i]);
                if (pid(children[i]) == processId) {
                    out.push_back(children[i]);
                }
            }
            std::free(tree);
        }
        level = std::move(next);
    }
    return out;
}

std::vector<xcb_window_t> X11Probe::clientsWithClass(const QString& wmClassName) {
    std::vector<xcb_window_t> out;
    for (auto w : clients()) {
        if (wmClass(w) == wmClassName) {
            out.push_back(w);
        }
    }
    return out;
}

void X11Probe::restore(xcb_window_t window) {
    xcb_map_window(m_c, window);
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;
    xcb_send_event(m_c, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
}

QImage X11Probe::grab(const QRect& area) {
    auto* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

std::optional<QRect> X11Probe::workArea() {
    const auto values = cardinals(m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (values.size() < 4) {
        return std::nullopt;
    }
    return QRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                 static_cast<int>(values[2]), static_cast<int>(values[3]));
}

bool X11Probe::keyboardGrabbedElsewhere() {
    auto* reply =
        xcb_grab_keyboard_reply(m_c,
                                xcb_grab_keyboard(m_c, 0, m_root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    const bool elsewhere = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    std::free(reply);
    return elsewhere;
}

std::vector<xcb_window_t> X11Probe::popups() {
    std::vector<xcb_window_t> out;
    auto* tree = m_c ? xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr) : nullptr;
    if (!tree) {
        return out;
    }
    const auto* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto* a = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]),
                                                  nullptr);
        if (a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE) {
            out.push_back(children[i]);
        }
        std::free(a);
    }
    std::free(tree);
    return out;
}

} // namespace tolvin::testing
