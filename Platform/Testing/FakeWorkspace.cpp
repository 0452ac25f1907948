#include "FakeWorkspace.h"

#include <algorithm>

namespace tolvin::testing {

std::shared_ptr<FakeApplication> FakeWorkspace::launch(std::optional<std::string> name,
                                                       LaunchOptions options) {
    const int pid = options.pid != 0 ? options.pid : m_nextPid++;
    const std::uint64_t startTime = options.startTime != 0 ? options.startTime : m_nextStartTime++;
    auto app = std::make_shared<FakeApplication>(ApplicationIdentity{pid, startTime},
                                                 std::move(name), std::move(options.bundleId));
    app->hidden = options.hidden;
    m_running.push_back(app);
    m_launched.notify(app);
    return app;
}

void FakeWorkspace::setFrontmost(const std::shared_ptr<FakeApplication>& app) {
    if (m_frontmost) {
        m_frontmost->active = false;
    }
    m_frontmost = app;
    if (app) {
        app->active = true;
    }
}

void FakeWorkspace::activate(const std::shared_ptr<FakeApplication>& app) {
    setFrontmost(app);
    m_activated.notify(app);
}

void FakeWorkspace::bringToFrontSilently(const std::shared_ptr<FakeApplication>& app) {
    setFrontmost(app);
}

void FakeWorkspace::quit(const std::shared_ptr<FakeApplication>& app) {
    app->terminated = true;
    app->active = false;
    std::erase(m_running, app);
    if (m_frontmost == app) {
        m_frontmost.reset();
    }
}

std::vector<RunningApplicationPtr> FakeWorkspace::runningApplications() const {
    return {m_running.begin(), m_running.end()};
}

RunningApplicationPtr FakeWorkspace::frontmostApplication() const {
    return m_frontmost;
}

Subscription
FakeWorkspace::observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) {
    return m_launched.subscribe(std::move(handler));
}

Subscription
FakeWorkspace::observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) {
    return m_activated.subscribe(std::move(handler));
}

} // namespace tolvin::testing
