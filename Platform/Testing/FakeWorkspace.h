#pragma once

#include "FakeApplication.h"
#include "Platform/Workspace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin::testing {

// Scripted running applications. launch() and activate() announce to the
// observers at once, as the desktop's notifications would.
class FakeWorkspace : public Workspace {
public:
    struct LaunchOptions {
        std::optional<std::string> bundleId = std::nullopt;
        int pid = 0;                 // 0: the next free one
        std::uint64_t startTime = 0; // 0: a fresh one
        bool hidden = false;
    };

    std::shared_ptr<FakeApplication> launch(std::optional<std::string> name, LaunchOptions options);
    std::shared_ptr<FakeApplication> launch(std::optional<std::string> name,
                                            std::optional<std::string> bundleId = std::nullopt) {
        return launch(std::move(name), LaunchOptions{std::move(bundleId)});
    }
    // Makes the application the frontmost one and announces it.
    void activate(const std::shared_ptr<FakeApplication>& app);
    // Makes it frontmost without an announcement (found only by polling).
    void bringToFrontSilently(const std::shared_ptr<FakeApplication>& app);
    void quit(const std::shared_ptr<FakeApplication>& app);
    // Sends an announcement naming no application.
    void announceEmptyActivation() { m_activated.notify(nullptr); }

    std::vector<RunningApplicationPtr> runningApplications() const override;
    RunningApplicationPtr frontmostApplication() const override;
    Subscription
    observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) override;
    Subscription
    observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) override;

    std::size_t observerCount() const {
        return m_launched.subscriberCount() + m_activated.subscriberCount();
    }
    std::shared_ptr<FakeApplication> frontmost() const { return m_frontmost; }

private:
    void setFrontmost(const std::shared_ptr<FakeApplication>& app);

    std::vector<std::shared_ptr<FakeApplication>> m_running;
    std::shared_ptr<FakeApplication> m_frontmost;
    Signal<RunningApplicationPtr> m_launched;
    Signal<RunningApplicationPtr> m_activated;
    int m_nextPid = 1000;
    std::uint64_t m_nextStartTime = 1;
};

} // namespace tolvin::testing
