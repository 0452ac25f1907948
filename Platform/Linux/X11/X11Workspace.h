#pragma once

#include "Platform/Workspace.h"
#include "X11ClientModel.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace tolvin {

class Log;

// The workspace of an X11 session: running applications are the processes
// that own managed top-level windows. Opens its own connection to $DISPLAY and
// learns of launches and activations from the root window's property changes,
// read when the connection's socket becomes readable on the Qt event loop.
// In a Wayland session it still hides the X11 (XWayland) clients, and says
// once in the log that Wayland-native windows cannot be hidden.
class X11Workspace : public QObject, public Workspace {
    Q_OBJECT
public:
    // Failures go to `log` (none: not logged); it may be a log whose platform
    // is not installed yet.
    explicit X11Workspace(Log* log = nullptr, X11ClientModel::StartTimeReader startTime = {},
                          QObject* parent = nullptr);
    ~X11Workspace() override;

    bool isConnected() const { return m_model->isConnected(); }

    std::vector<RunningApplicationPtr> runningApplications() const override;
    RunningApplicationPtr frontmostApplication() const override;
    [[nodiscard]] Subscription
    observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) override;
    [[nodiscard]] Subscription
    observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) override;

private:
    void processEvents();
    void scheduleProcessing();

    std::shared_ptr<X11ClientModel> m_model;
    QSocketNotifier* m_notifier = nullptr;
    bool m_scheduled = false;
    Signal<RunningApplicationPtr> m_didLaunch;
    Signal<RunningApplicationPtr> m_didActivate;
};

} // namespace tolvin
