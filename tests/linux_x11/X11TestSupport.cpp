#include "X11TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <xcb/xcb.h>

namespace tolvin::testing {

std::string ensureDisplay() {
    if (!std::getenv("DISPLAY")) {
        return "DISPLAY is unset: run under scripts/with-components (Xvfb + openbox)";
    }
    static PrivateDisplay* display = [] {
        auto* d = new PrivateDisplay;
        std::atexit([] { delete display; });
        return d;
    }();
    if (!display->ok()) {
        return "the private Xvfb + openbox did not start: " + display->failure();
    }
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tolvin_x11_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    return {};
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TestClient::TestClient(const QStringList& arguments) {
    m_process.start(QStringLiteral(TOLVIN_X11_TEST_CLIENT), arguments);
    if (!m_process.waitForStarted(30000)) {
        return;
    }
    std::istringstream ready(readLine());
    std::string word;
    ready >> word;
    if (word != "ready") {
        return;
    }
    std::uint32_t id = 0;
    while (ready >> id) {
        m_windows.push_back(id);
    }
}

TestClient::~TestClient() {
    kill();
}

int TestClient::pid() const {
    return static_cast<int>(m_process.processId());
}

std::string TestClient::readLine() {
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000)) {
            return {};
        }
    }
    auto line = m_process.readLine().toStdString();
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

std::string TestClient::command(const std::string& line) {
    m_process.write((line + "\n").c_str());
    return readLine();
}

void TestClient::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

struct DisplayProbe::Private {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const auto a = r ? r->atom : 0;
        std::free(r);
        return a;
    }
    std::vector<std::uint32_t> values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        auto* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
        std::vector<std::uint32_t> out;
        if (r && r->format == 32) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            out.assign(v, v + r->value_len);
        }
        std::free(r);
        return out;
    }
};

DisplayProbe::DisplayProbe() : d(std::make_unique<Private>()) {
    d->c = xcb_connect(nullptr, nullptr);
    d->root = xcb_setup_roots_iterator(xcb_get_setup(d->c)).data->root;
}

DisplayProbe::~DisplayProbe() {
    xcb_disconnect(d->c);
}

bool DisplayProbe::isIconic(std::uint32_t window) {
    const auto state = d->atom("WM_STATE");
    const auto v = d->values(window, state, state);
    return !v.empty() && v[0] == 3;
}

std::uint32_t DisplayProbe::activeWindow() {
    const auto v = d->values(d->root, d->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return v.empty() ? 0 : v[0];
}

std::vector<std::uint32_t> DisplayProbe::stacking() {
    return d->values(d->root, d->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

std::vector<std::uint32_t> DisplayProbe::clientList() {
    return d->values(d->root, d->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
}

void DisplayProbe::iconify(std::uint32_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = d->atom("WM_CHANGE_STATE");
    message.data.data32[0] = 3;
    xcb_send_event(d->c, 0, d->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(d->c);
}

void DisplayProbe::restore(std::uint32_t window) {
    xcb_map_window(d->c, window);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = d->atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    xcb_send_event(d->c, 0, d->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(d->c);
}

bool DisplayProbe::hasProperty(std::uint32_t window, const char* name) {
    auto* r = xcb_get_property_reply(
        d->c, xcb_get_property(d->c, 0, window, d->atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr);
    const bool present = r && r->type != XCB_NONE;
    std::free(r);
    return present;
}

} // namespace tolvin::testing
