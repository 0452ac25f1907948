#include "X11Workspace.h"

#include "Platform/Log.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <cstdlib>
#include <string_view>

namespace tolvin {

namespace {

void reportWaylandOnce(Log* log) {
    static bool reported = false;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool isWayland =
        (wayland && *wayland) || (session && std::string_view(session) == "wayland");
    if (isWayland && log && !reported) {
        reported = true;
        log->error("AppBlocker", "Wayland session: windows of Wayland-native applications cannot "
                                 "be hidden; only X11 (XWayland) applications are");
    }
}

} // namespace

X11Workspace::X11Workspace(Log* log, X11ClientModel::StartTimeReader startTime, QObject* parent)
    : QObject(parent), m_model(std::make_shared<X11ClientModel>(log, std::move(startTime))) {
    reportWaylandOnce(log);
    m_model->setWakeUp([this] { scheduleProcessing(); });
    if (!m_model->connect()) {
        return;
    }
    m_notifier = new QSocketNotifier(m_model->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Workspace::processEvents);
}

X11Workspace::~X11Workspace() {
    m_model->setWakeUp({});
}

void X11Workspace::scheduleProcessing() {
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &X11Workspace::processEvents, Qt::QueuedConnection);
}

void X11Workspace::processEvents() {
    m_scheduled = false;
    const auto changes = m_model->process();
    if (!m_model->isConnected() && m_notifier) {
        m_notifier->setEnabled(false);
    }
    // A handler may destroy the workspace; stop announcing if it does.
    QPointer<X11Workspace> self(this);
    for (const auto& app : changes.launched) {
        m_didLaunch.notify(app);
        if (!self) {
            return;
        }
    }
    for (const auto& app : changes.activated) {
        m_didActivate.notify(app);
        if (!self) {
            return;
        }
    }
}

std::vector<RunningApplicationPtr> X11Workspace::runningApplications() const {
    return m_model->applications();
}

RunningApplicationPtr X11Workspace::frontmostApplication() const {
    return m_model->frontmost();
}

Subscription
X11Workspace::observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) {
    return m_didLaunch.subscribe(std::move(handler));
}

Subscription
X11Workspace::observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) {
    return m_didActivate.subscribe(std::move(handler));
}

} // namespace tolvin
