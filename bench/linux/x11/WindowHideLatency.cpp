// From a blocked application's window being mapped to its being iconified,
// with a launch handler that hides it the way the app blocker does (name
// check, isHidden, hide). The window belongs to a client connection of this
// program; the moment of iconifying is when that client sees WM_STATE become
// Iconic, so the figure includes the window manager's own work.

#include "Platform/Linux/X11/X11Workspace.h"
#include "Platform/Testing/TestPlatform.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>

using namespace tolvin;
using SteadyClock = std::chrono::steady_clock;

namespace {

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const auto atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

bool isIconic(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState) {
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 2), nullptr);
    const bool iconic = r && r->format == 32 && r->value_len >= 1 &&
                        *static_cast<const std::uint32_t*>(xcb_get_property_value(r)) == 3;
    std::free(r);
    return iconic;
}

template <typename F> bool spinUntil(F&& condition, double seconds) {
    const auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (SteadyClock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "DISPLAY is unset: run under scripts/with-components\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    testing::TestPlatform platform;
    X11Workspace workspace;
    if (!workspace.isConnected()) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const std::string blocked = "TolvinBenchBlocked";
    auto launch = workspace.observeDidLaunchApplication([&](RunningApplicationPtr launched) {
        if (launched && launched->localizedName() == blocked && !launched->isHidden()) {
            launched->hide();
        }
    });

    auto* c = xcb_connect(nullptr, nullptr);
    const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto wmState = intern(c, "WM_STATE");
    const std::string cls = "bench" + std::string(1, '\0') + blocked + std::string(1, '\0');

    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(cls.size()), cls.data());
        xcb_flush(c);
        const auto start = SteadyClock::now();
        xcb_map_window(c, w);
        xcb_flush(c);
        if (!spinUntil([&] { return isIconic(c, w, wmState); }, 5)) {
            std::fprintf(stderr, "run %d: the window was not iconified\n", i);
            return 1;
        }
        millis.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
        xcb_destroy_window(c, w);
        xcb_flush(c);
        // The application is gone once its last window is, so the next map is a launch.
        const auto gone = [&] {
            const auto apps = workspace.runningApplications();
            return std::none_of(apps.begin(), apps.end(),
                                [&](const auto& a) { return a->localizedName() == blocked; });
        };
        if (!spinUntil(gone, 5)) {
            std::fprintf(stderr, "run %d: the closed application is still listed\n", i);
            return 1;
        }
    }
    xcb_disconnect(c);
    std::sort(millis.begin(), millis.end());
    std::printf(
        "window mapped -> iconified over %d runs: median %.2f ms, p90 %.2f ms, max %.2f ms\n", runs,
        millis[millis.size() / 2], millis[millis.size() * 9 / 10], millis.back());
    return 0;
}
