#include "X11ClientModel.h"

#include "DesktopEntryMatcher.h"
#include "Platform/Log.h"
#include "X11RunningApplication.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace tolvin {

namespace {

constexpr std::uint32_t kIconicState = 3;
constexpr std::size_t kMaxClients = 1 << 16;
constexpr std::uint32_t kMaxClassBytes = 4096;
constexpr std::uint32_t kMaxStateAtoms = 256;
constexpr std::uint32_t kMaxIconValues = 1 << 20; // 4 MiB
constexpr int kMaxPid = 1 << 22;                  // the kernel's largest pid_max

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// A reply's values when its type and format are the expected ones and its
// length is what the header claims; nothing for errors (a vanished window).
template <typename T>
std::optional<std::vector<T>> takeValues(xcb_connection_t* c, xcb_get_property_cookie_t cookie,
                                         xcb_atom_t type) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 4);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (!reply || reply->type != type || reply->format != sizeof(T) * 8) {
        return std::nullopt;
    }
    const auto bytes = xcb_get_property_value_length(reply.get());
    if (bytes < 0 ||
        static_cast<std::uint64_t>(bytes) < std::uint64_t(reply->value_len) * sizeof(T)) {
        return std::nullopt;
    }
    const auto* data = static_cast<const T*>(xcb_get_property_value(reply.get()));
    return std::vector<T>(data, data + reply->value_len);
}

xcb_get_property_cookie_t requestProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom,
                                          xcb_atom_t type, std::uint32_t maxLongs) {
    return xcb_get_property(c, 0, window, atom, type, 0, maxLongs);
}

std::string readFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(limit);
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::vector<std::string> X11ClientModel::executablesOf(int pid) {
    std::vector<std::string> out;
    if (pid <= 0) {
        return out;
    }
    const auto proc = "/proc/" + std::to_string(pid);
    char target[4096];
    const auto n = ::readlink((proc + "/exe").c_str(), target, sizeof target - 1);
    if (n > 0) {
        std::string exe(target, static_cast<std::size_t>(n));
        constexpr std::string_view deleted = " (deleted)";
        if (exe.ends_with(deleted)) {
            exe.resize(exe.size() - deleted.size());
        }
        out.push_back(baseName(exe));
    }
    const auto cmdline = readFile(proc + "/cmdline", 4096);
    if (const auto argv0 = baseName(cmdline.substr(0, cmdline.find('\0'))); !argv0.empty()) {
        if (std::find(out.begin(), out.end(), argv0) == out.end()) {
            out.push_back(argv0);
        }
    }
    return out;
}

std::optional<std::uint64_t> X11ClientModel::procStartTime(int pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    const auto stat = readFile("/proc/" + std::to_string(pid) + "/stat", 4096);
    // The command name may hold blanks and parentheses: fields start after the last ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    fields >> state; // field 3
    if (state == "Z" || state == "X") {
        return std::nullopt;
    }
    std::string field;
    for (int i = 4; i < 22 && (fields >> field); ++i) {
    }
    std::uint64_t start = 0;
    if (!(fields >> start)) {
        return std::nullopt;
    }
    return start;
}

X11ClientModel::X11ClientModel(Log* log, StartTimeReader startTime)
    : m_log(log), m_startTime(startTime ? std::move(startTime) : StartTimeReader(&procStartTime)) {}

void X11ClientModel::logError(const std::string& message) const {
    if (m_log) {
        m_log->error("AppBlocker", message);
    }
}

X11ClientModel::~X11ClientModel() {
    dropConnection();
}

void X11ClientModel::dropConnection() {
    for (auto* event : m_pending) {
        std::free(event);
    }
    m_pending.clear();
    if (m_ewmh) {
        xcb_ewmh_connection_wipe(m_ewmh.get());
        m_ewmh.reset();
    }
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    m_windows.clear();
    m_clientOrder.clear();
    m_apps.clear();
    m_activeWindow = 0;
    m_activeOwner.reset();
}

bool X11ClientModel::isConnected() const {
    return m_connection && !xcb_connection_has_error(m_connection);
}

int X11ClientModel::fileDescriptor() const {
    return m_connection ? xcb_get_file_descriptor(m_connection) : -1;
}

bool X11ClientModel::connect(const char* display) {
    dropConnection();
    int screenNumber = 0;
    m_connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        logError("Cannot connect to the X display; applications cannot be hidden");
        dropConnection();
        return false;
    }
    const auto* setup = xcb_get_setup(m_connection);
    m_resourceMask = setup->resource_id_mask;
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    if (!screens.rem) {
        dropConnection();
        return false;
    }
    m_root = screens.data->root;

    m_ewmh = std::make_unique<xcb_ewmh_connection_t>();
    std::memset(m_ewmh.get(), 0, sizeof(xcb_ewmh_connection_t));
    auto* ewmhCookies = xcb_ewmh_init_atoms(m_connection, m_ewmh.get());
    auto wmState = xcb_intern_atom(m_connection, 0, 8, "WM_STATE");
    auto wmChangeState = xcb_intern_atom(m_connection, 0, 15, "WM_CHANGE_STATE");
    auto mark = xcb_intern_atom(
        m_connection, 0, static_cast<std::uint16_t>(std::strlen(kIconifiedMark)), kIconifiedMark);
    const auto* res = xcb_get_extension_data(m_connection, &xcb_res_id);
    auto resVersion = xcb_res_query_version(m_connection, 1, 2);
    if (!xcb_ewmh_init_atoms_replies(m_ewmh.get(), ewmhCookies, nullptr)) {
        logError("Cannot read the window manager's atoms");
        m_ewmh.reset(); // the library freed what it had
        dropConnection();
        return false;
    }
    for (auto [cookie, atom] :
         {std::pair{wmState, &m_wmState}, {wmChangeState, &m_wmChangeState}, {mark, &m_mark}}) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        *atom = reply ? reply->atom : 0;
    }
    Reply<xcb_res_query_version_reply_t> version(
        xcb_res_query_version_reply(m_connection, resVersion, nullptr));
    m_hasRes =
        res && res->present && version &&
        (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));

    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    Changes initial;
    refreshClients(initial);
    refreshActive(initial);
    afterRequests();
    return isConnected();
}

std::optional<std::vector<std::uint32_t>> X11ClientModel::readRootWindows(std::uint32_t atom,
                                                                          std::size_t maxCount) {
    auto values =
        takeValues<std::uint32_t>(m_connection,
                                  requestProperty(m_connection, m_root, atom, XCB_ATOM_WINDOW,
                                                  static_cast<std::uint32_t>(maxCount)),
                                  XCB_ATOM_WINDOW);
    return values;
}

std::optional<X11ClientModel::Window> X11ClientModel::describe(std::uint32_t window) {
    xcb_res_query_client_ids_cookie_t resCookie{};
    if (m_hasRes) {
        const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        resCookie = xcb_res_query_client_ids(m_connection, 1, &spec);
    }
    auto pidCookie =
        requestProperty(m_connection, window, m_ewmh->_NET_WM_PID, XCB_ATOM_CARDINAL, 1);
    auto classCookie = requestProperty(m_connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                                       kMaxClassBytes / 4);
    auto typeCookie = requestProperty(m_connection, window, m_ewmh->_NET_WM_WINDOW_TYPE,
                                      XCB_ATOM_ATOM, kMaxStateAtoms);
    auto markCookie = requestProperty(m_connection, window, m_mark, XCB_ATOM_CARDINAL, 1);

    int pid = 0;
    if (m_hasRes) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_res_query_client_ids_reply_t> reply(
            xcb_res_query_client_ids_reply(m_connection, resCookie, &error));
        std::free(error);
        if (reply) {
            for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                    xcb_res_client_id_value_value_length(it.data) >= 1) {
                    pid = static_cast<int>(*xcb_res_client_id_value_value(it.data));
                }
            }
        }
    }
    const auto wmPid = takeValues<std::uint32_t>(m_connection, pidCookie, XCB_ATOM_CARDINAL);
    if (pid <= 0 && wmPid && wmPid->size() == 1) {
        pid = static_cast<int>(std::min<std::uint32_t>(wmPid->front(), kMaxPid + 1));
    }
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> classReply(
        xcb_get_property_reply(m_connection, classCookie, &error));
    const bool vanished = error && error->error_code == XCB_WINDOW;
    std::free(error);
    const auto types = takeValues<std::uint32_t>(m_connection, typeCookie, XCB_ATOM_ATOM);
    const auto mark = takeValues<std::uint32_t>(m_connection, markCookie, XCB_ATOM_CARDINAL);
    if (vanished) {
        return std::nullopt;
    }

    Window info;
    // The desktop and the panels are the desktop's own, not windows to hide.
    info.ignored = types && std::any_of(types->begin(), types->end(), [&](std::uint32_t t) {
                       return t == m_ewmh->_NET_WM_WINDOW_TYPE_DESKTOP ||
                              t == m_ewmh->_NET_WM_WINDOW_TYPE_DOCK;
                   });
    if (classReply && classReply->type == XCB_ATOM_STRING && classReply->format == 8) {
        const auto length = std::min<std::uint32_t>(
            classReply->value_len, static_cast<std::uint32_t>(std::max(
                                       0, xcb_get_property_value_length(classReply.get()))));
        const std::string text(static_cast<const char*>(xcb_get_property_value(classReply.get())),
                               length);
        const auto nul = text.find('\0');
        info.wmInstance = text.substr(0, nul);
        if (nul != std::string::npos) {
            const auto rest = text.substr(nul + 1);
            info.wmClass = rest.substr(0, rest.find('\0'));
        }
    }

    // Iconified by an earlier process of ours and still iconic: ours to restore.
    // Shown again meanwhile, it is no longer ours.
    if (mark && !mark->empty() && m_mark) {
        info.iconifiedByUs = iconicStates({window}).front();
        if (!info.iconifiedByUs) {
            setMark(window, false);
        }
    }

    std::optional<std::uint64_t> start;
    if (pid > 0 && pid <= kMaxPid) {
        start = m_startTime(pid);
    }
    if (start) {
        info.owner = {pid, *start};
    } else {
        // No live local process to name: group the windows by their X client.
        info.owner = {0, window & ~m_resourceMask};
    }
    return info;
}

std::shared_ptr<X11RunningApplication>
X11ClientModel::makeHandle(const ApplicationIdentity& id, const Window& window,
                           const std::vector<DesktopEntryCatalog::Item>& entries) {
    DesktopEntryMatcher::Facts facts;
    facts.wmInstance = window.wmInstance;
    facts.wmClass = window.wmClass;
    facts.executables = executablesOf(id.pid);
    auto naming = DesktopEntryMatcher::resolve(entries, facts, DesktopEntry::environmentLocale());
    return std::make_shared<X11RunningApplication>(id, std::move(naming), weak_from_this());
}

void X11ClientModel::refreshClients(Changes& changes) {
    if (!isConnected()) {
        return;
    }
    auto list = readRootWindows(m_ewmh->_NET_CLIENT_LIST, kMaxClients);
    if (!list) {
        list.emplace(); // no window manager list (yet): no clients
    }
    std::set<std::uint32_t> present(list->begin(), list->end());
    std::erase_if(m_windows, [&](const auto& w) { return !present.contains(w.first); });

    std::vector<std::uint32_t> order;
    for (const auto window : *list) {
        if (m_windows.contains(window)) {
            order.push_back(window);
            continue;
        }
        if (std::find(order.begin(), order.end(), window) != order.end()) {
            continue;
        }
        if (auto info = describe(window)) {
            m_windows.emplace(window, std::move(*info));
            order.push_back(window);
        }
    }
    m_clientOrder = std::move(order);

    for (auto& [id, app] : m_apps) {
        app.windows.clear();
    }
    std::vector<ApplicationIdentity> appeared;
    const std::vector<DesktopEntryCatalog::Item>* entries = nullptr; // read once, when needed
    for (const auto window : m_clientOrder) {
        const auto& info = m_windows.at(window);
        if (info.ignored) {
            continue;
        }
        auto it = m_apps.find(info.owner);
        if (it == m_apps.end()) {
            if (!entries) {
                entries = &m_catalog.items();
            }
            it = m_apps.emplace(info.owner, App{makeHandle(info.owner, info, *entries), {}}).first;
            appeared.push_back(info.owner);
        }
        it->second.windows.push_back(window);
    }
    std::erase_if(m_apps, [](const auto& app) { return app.second.windows.empty(); });
    for (const auto& id : appeared) {
        changes.launched.push_back(m_apps.at(id).handle);
    }
}

void X11ClientModel::refreshActive(Changes& changes) {
    if (!isConnected()) {
        return;
    }
    const auto active = readRootWindows(m_ewmh->_NET_ACTIVE_WINDOW, 1);
    m_activeWindow = active && active->size() == 1 ? active->front() : 0;
    std::optional<ApplicationIdentity> owner;
    if (const auto w = m_windows.find(m_activeWindow); w != m_windows.end() && !w->second.ignored) {
        owner = w->second.owner;
    }
    if (owner && owner != m_activeOwner) {
        changes.activated.push_back(m_apps.at(*owner).handle);
    }
    m_activeOwner = owner;
}

X11ClientModel::Changes X11ClientModel::process() {
    Changes changes;
    if (!m_connection) {
        return changes;
    }
    // Bounded: each refresh may queue a few more events of its own making.
    for (int round = 0; round < 8; ++round) {
        while (auto* event = xcb_poll_for_event(m_connection)) {
            m_pending.push_back(event);
        }
        if (m_pending.empty()) {
            break;
        }
        bool clients = false;
        bool active = false;
        while (!m_pending.empty()) {
            auto* event = m_pending.front();
            m_pending.pop_front();
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (notify->window == m_root) {
                    clients |= notify->atom == m_ewmh->_NET_CLIENT_LIST;
                    active |= notify->atom == m_ewmh->_NET_ACTIVE_WINDOW;
                }
            }
            // Errors of our unchecked requests (response type 0) concern windows
            // that went away; nothing to do about them.
            std::free(event);
        }
        if (clients) {
            refreshClients(changes);
        }
        if (clients || active) {
            refreshActive(changes);
        }
    }
    // Events read while the last refresh waited for its replies sit in xcb's
    // queue, where the socket notifier cannot see them.
    afterRequests();
    if (xcb_connection_has_error(m_connection)) {
        if (!m_lostReported) {
            logError("Lost the connection to the X display");
            m_lostReported = true;
        }
        dropConnection();
    }
    return changes;
}

void X11ClientModel::afterRequests() {
    if (!m_connection) {
        return;
    }
    xcb_flush(m_connection);
    bool queued = false;
    while (auto* event = xcb_poll_for_queued_event(m_connection)) {
        m_pending.push_back(event);
        queued = true;
    }
    if ((queued || !m_pending.empty()) && m_wakeUp) {
        m_wakeUp();
    }
}

std::vector<RunningApplicationPtr> X11ClientModel::applications() const {
    std::vector<RunningApplicationPtr> out;
    std::set<std::pair<int, std::uint64_t>> seen;
    for (const auto window : m_clientOrder) {
        const auto& info = m_windows.at(window);
        const auto& owner = info.owner;
        if (!info.ignored && seen.insert({owner.pid, owner.startTime}).second) {
            out.push_back(m_apps.at(owner).handle);
        }
    }
    return out;
}

RunningApplicationPtr X11ClientModel::frontmost() const {
    if (!m_activeOwner) {
        return nullptr;
    }
    const auto it = m_apps.find(*m_activeOwner);
    return it == m_apps.end() ? nullptr : it->second.handle;
}

std::vector<bool> X11ClientModel::iconicStates(const std::vector<std::uint32_t>& windows) {
    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    for (const auto window : windows) {
        cookies.emplace_back(requestProperty(m_connection, window, m_wmState, m_wmState, 2),
                             requestProperty(m_connection, window, m_ewmh->_NET_WM_STATE,
                                             XCB_ATOM_ATOM, kMaxStateAtoms));
    }
    std::vector<bool> out;
    for (const auto& [stateCookie, netCookie] : cookies) {
        const auto state = takeValues<std::uint32_t>(m_connection, stateCookie, m_wmState);
        const auto net = takeValues<std::uint32_t>(m_connection, netCookie, XCB_ATOM_ATOM);
        const bool iconic = (state && !state->empty() && state->front() == kIconicState) ||
                            (net && std::find(net->begin(), net->end(),
                                              m_ewmh->_NET_WM_STATE_HIDDEN) != net->end());
        out.push_back(iconic);
    }
    return out;
}

bool X11ClientModel::isHidden(const ApplicationIdentity& id) {
    const auto it = m_apps.find(id);
    if (it == m_apps.end() || !isConnected()) {
        return false;
    }
    const auto states = iconicStates(it->second.windows);
    afterRequests();
    return !states.empty() && std::all_of(states.begin(), states.end(), [](bool b) { return b; });
}

bool X11ClientModel::isActive(const ApplicationIdentity& id) const {
    return m_activeOwner && *m_activeOwner == id;
}

bool X11ClientModel::isTerminated(const ApplicationIdentity& id) const {
    if (!m_apps.contains(id)) {
        return true;
    }
    if (id.pid <= 0) {
        return false;
    }
    if (::kill(id.pid, 0) == -1 && errno == ESRCH) {
        return true;
    }
    const auto start = m_startTime(id.pid);
    return !start || *start != id.startTime;
}

void X11ClientModel::sendIconify(std::uint32_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_wmChangeState;
    message.data.data32[0] = kIconicState;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void X11ClientModel::setMark(std::uint32_t window, bool marked) {
    if (!m_mark) {
        return;
    }
    if (marked) {
        const std::uint32_t value = 1;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_mark, XCB_ATOM_CARDINAL,
                            32, 1, &value);
    } else {
        xcb_delete_property(m_connection, window, m_mark);
    }
}

void X11ClientModel::sendActivate(std::uint32_t window) {
    // Source 2: a pager acting for the user, which window managers obey.
    xcb_ewmh_request_change_active_window(m_ewmh.get(), 0, window,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          XCB_WINDOW_NONE);
}

bool X11ClientModel::hide(const ApplicationIdentity& id) {
    const auto it = m_apps.find(id);
    if (it == m_apps.end() || !isConnected()) {
        return false;
    }
    auto& app = it->second;
    const auto states = iconicStates(app.windows);
    for (std::size_t i = 0; i < app.windows.size(); ++i) {
        // A window the user iconified before stays theirs: unhide() leaves it.
        // The mark goes first, so the window is never iconified unmarked.
        if (!states[i]) {
            setMark(app.windows[i], true);
            sendIconify(app.windows[i]);
            m_windows.at(app.windows[i]).iconifiedByUs = true;
        }
    }
    afterRequests();
    return true;
}

bool X11ClientModel::unhide(const ApplicationIdentity& id) {
    const auto it = m_apps.find(id);
    if (it == m_apps.end() || !isConnected()) {
        return false;
    }
    auto& app = it->second;
    std::set<std::uint32_t> ours;
    for (const auto window : app.windows) {
        auto& info = m_windows.at(window);
        if (info.iconifiedByUs) {
            info.iconifiedByUs = false;
            setMark(window, false);
            ours.insert(window);
        }
    }
    if (ours.empty()) {
        afterRequests();
        return true;
    }
    const auto stacking = readRootWindows(m_ewmh->_NET_CLIENT_LIST_STACKING, kMaxClients);
    const auto active = readRootWindows(m_ewmh->_NET_ACTIVE_WINDOW, 1);
    const std::uint32_t previouslyActive = active && active->size() == 1 ? active->front() : 0;

    // Bottom to top, so that each restored window lands above the one before.
    std::vector<std::uint32_t> order;
    if (stacking) {
        for (const auto window : *stacking) {
            if (ours.contains(window)) {
                order.push_back(window);
            }
        }
    }
    for (const auto window : app.windows) {
        if (ours.contains(window) && std::find(order.begin(), order.end(), window) == order.end()) {
            order.push_back(window);
        }
    }
    const auto states = iconicStates(order);
    bool restored = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (states[i]) {
            sendActivate(order[i]);
            restored = true;
        }
    }
    // Restoring focuses each window in turn; the focus goes back where it was,
    // unless that window is iconified (activating it would show it).
    if (restored && previouslyActive && m_windows.contains(previouslyActive) &&
        !ours.contains(previouslyActive) && !iconicStates({previouslyActive}).front()) {
        sendActivate(previouslyActive);
    }
    afterRequests();
    return true;
}

std::optional<WindowIcon> X11ClientModel::windowIcon(const ApplicationIdentity& id, int size) {
    const auto it = m_apps.find(id);
    if (it == m_apps.end() || !isConnected()) {
        return std::nullopt;
    }
    std::optional<WindowIcon> icon;
    for (const auto window : it->second.windows) {
        const auto values =
            takeValues<std::uint32_t>(m_connection,
                                      requestProperty(m_connection, window, m_ewmh->_NET_WM_ICON,
                                                      XCB_ATOM_CARDINAL, kMaxIconValues),
                                      XCB_ATOM_CARDINAL);
        if (values && (icon = WindowIcon::select(values->data(), values->size(), size))) {
            break;
        }
    }
    afterRequests();
    return icon;
}

} // namespace tolvin
