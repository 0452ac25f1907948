// A small X client for the workspace tests: top-level windows with a chosen
// WM_CLASS and _NET_WM_PID (the last one optionally of another window type),
// optionally with junk properties. Reads commands
// from standard input: "open", "close", "quit"; answers each with a line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

namespace {

struct Options {
    std::string instance = "tolvin-test";
    std::string wmClass = "TolvinTest";
    bool noClass = false;
    std::string pid = "real"; // real | none | <number>
    int windows = 1;
    bool junk = false;
    bool iconicFirst = false;
    bool icon = false;
    int churn = 0;
    std::string lastType; // the last window's _NET_WM_WINDOW_TYPE suffix, e.g. "DOCK"
};

xcb_connection_t* c = nullptr;
xcb_screen_t* screen = nullptr;
Options options;
std::vector<xcb_window_t> windows;

xcb_atom_t atom(const char* name) {
    auto reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

void set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format, std::size_t count,
         const void* data) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format,
                        static_cast<std::uint32_t>(count), data);
}

xcb_window_t openWindow(bool iconic, const std::string& type = "") {
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 10, 10, 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    if (!options.noClass) {
        std::string cls = options.instance + '\0' + options.wmClass + '\0';
        set(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, cls.size(), cls.data());
    }
    const std::string title = "Tolvin test " + options.wmClass;
    set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(), title.data());
    if (options.pid != "none") {
        const std::uint32_t pid = options.pid == "real"
                                      ? static_cast<std::uint32_t>(getpid())
                                      : static_cast<std::uint32_t>(std::stoul(options.pid));
        set(w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    if (!type.empty()) {
        const auto typeAtom = atom(("_NET_WM_WINDOW_TYPE_" + type).c_str());
        set(w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &typeAtom);
    }
    if (iconic) {
        xcb_icccm_wm_hints_t hints{};
        xcb_icccm_wm_hints_set_iconic(&hints);
        xcb_icccm_set_wm_hints(c, w, &hints);
    }
    if (options.icon) {
        // 16 × 16 red, 32 × 32 green, 64 × 64 blue.
        std::vector<std::uint32_t> icon;
        for (auto [side, colour] :
             {std::pair{16u, 0xffff0000u}, {32u, 0xff00ff00u}, {64u, 0xff0000ffu}}) {
            icon.push_back(side);
            icon.push_back(side);
            icon.insert(icon.end(), side * side, colour);
        }
        set(w, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32, icon.size(), icon.data());
    }
    if (options.junk) {
        // Wrong types, short lengths and huge lengths for every property we read.
        const char text[] = "12345";
        set(w, atom("_NET_WM_PID"), XCB_ATOM_STRING, 8, sizeof text, text);
        const std::string huge(256 * 1024, 'A');
        set(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, huge.size(), huge.data());
        const std::uint32_t lying[] = {100000, 100000, 1, 2, 3};
        set(w, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32, 5, lying);
        const std::uint8_t bytes[] = {1, 2, 3};
        set(w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 8, 3, bytes);
        set(w, atom("WM_STATE"), XCB_ATOM_INTEGER, 16, 1, bytes);
        const std::uint32_t tooWide[] = {3, 1, 0xff, 0xff};
        set(w, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32, 4, tooWide);
    }
    xcb_map_window(c, w);
    windows.push_back(w);
    return w;
}

void answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--class") {
            const auto value = next();
            if (value == "none") {
                options.noClass = true;
            } else {
                const auto comma = value.find(',');
                options.instance = value.substr(0, comma);
                options.wmClass = comma == std::string::npos ? value : value.substr(comma + 1);
            }
        } else if (arg == "--pid") {
            options.pid = next();
        } else if (arg == "--windows") {
            options.windows = std::stoi(next());
        } else if (arg == "--junk") {
            options.junk = true;
        } else if (arg == "--iconic-first") {
            options.iconicFirst = true;
        } else if (arg == "--icon") {
            options.icon = true;
        } else if (arg == "--last-type") {
            options.lastType = next();
        } else if (arg == "--churn") {
            options.churn = std::stoi(next());
        }
    }
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "test_client: no display\n");
        return 2;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (int i = 0; i < options.windows; ++i) {
        openWindow(options.iconicFirst && i == 0, i == options.windows - 1 ? options.lastType : "");
    }
    // Windows that vanish while the workspace may be reading them.
    for (int i = 0; i < options.churn; ++i) {
        const auto w = openWindow(false);
        xcb_flush(c);
        usleep(2000);
        xcb_destroy_window(c, w);
        windows.pop_back();
    }
    xcb_flush(c);
    std::string ids;
    for (auto w : windows) {
        ids += " " + std::to_string(w);
    }
    answer("ready" + ids);

    std::string buffer;
    for (;;) {
        pollfd fds[2] = {{0, POLLIN, 0}, {xcb_get_file_descriptor(c), POLLIN, 0}};
        poll(fds, 2, -1);
        while (auto* event = xcb_poll_for_event(c)) {
            std::free(event);
        }
        if (xcb_connection_has_error(c)) {
            return 1;
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP))) {
            continue;
        }
        char chunk[256];
        const auto n = read(0, chunk, sizeof chunk);
        if (n <= 0) {
            return 0;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        for (auto nl = buffer.find('\n'); nl != std::string::npos; nl = buffer.find('\n')) {
            const auto command = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (command == "open") {
                answer("opened " + std::to_string(openWindow(false)));
            } else if (command == "close" && !windows.empty()) {
                xcb_destroy_window(c, windows.back());
                windows.pop_back();
                answer("closed");
            } else if (command == "quit") {
                return 0;
            }
            xcb_flush(c);
        }
    }
}
