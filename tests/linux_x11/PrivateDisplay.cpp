#include "PrivateDisplay.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace tolvin::testing {

namespace {

// The child dies with the test program, even when that crashes.
pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Whether openbox manages a window mapped now: a map request that arrives
// while it is still starting up can be lost, so try with fresh windows.
bool windowManagerRuns() {
    auto* c = xcb_connect(nullptr, nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(c)) {
        const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const char name[] = "_NET_CLIENT_LIST";
        auto* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c, probe);
        xcb_flush(c);
        for (int i = 0; atom && i < 20 && !managed; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            auto* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1024),
                nullptr);
            if (reply && reply->format == 32) {
                const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
                managed = std::find(v, v + reply->value_len, probe) != v + reply->value_len;
            }
            std::free(reply);
        }
        std::free(atom);
        xcb_destroy_window(c, probe);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return managed;
}

} // namespace

PrivateDisplay::PrivateDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) {
        m_failure = "no pipe";
        return;
    }
    // The write end goes to Xvfb, which writes the display number it chose.
    m_xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                    "-nolisten", "tcp", "-ac"});
    ::close(fds[1]);
    if (m_xvfb < 0) {
        ::close(fds[0]);
        m_failure = "Xvfb cannot be started";
        return;
    }
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (::poll(&pfd, 1, 100) > 0) {
            char buffer[32];
            const auto n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        m_failure = "Xvfb did not announce its display";
        return;
    }
    number.erase(number.find('\n'));
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    m_openbox = spawn({"openbox", "--sm-disable"});
    if (m_openbox < 0) {
        m_failure = "openbox cannot be started";
        return;
    }
    for (int i = 0; i < 60 && !m_ok; ++i) {
        m_ok = windowManagerRuns();
    }
    if (!m_ok) {
        m_failure = "openbox did not start managing the display";
    }
}

PrivateDisplay::~PrivateDisplay() {
    for (pid_t pid : {m_openbox, m_xvfb}) {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

} // namespace tolvin::testing
