#pragma once

#include "Journal.h"
#include "Platform/Application.h"

#include <functional>
#include <string>
#include <vector>

namespace tolvin::testing {

// The application as a recorder: what was asked of it, and a way to send the
// messages a desktop would.
class RecordingApplication : public Application {
public:
    explicit RecordingApplication(Journal* journal = nullptr) : m_journal(journal) {}

    void activate(bool ignoringOtherApps) override {
        note(ignoringOtherApps ? "application.activate ignoringOtherApps" : "application.activate");
        ++activateCount;
    }
    void setActivationPolicy(ActivationPolicy policy) override {
        note("application.setActivationPolicy");
        m_policy = policy;
    }
    ActivationPolicy activationPolicy() const override { return m_policy; }
    void setDelegate(ApplicationDelegate* delegate) override { m_delegate = delegate; }
    void setCommandsAfterAppInfo(std::vector<MenuItem> items) override {
        commands = std::move(items);
        m_menuChanged.notify();
    }
    void setSettingsScene(std::function<void()> open) override { openSettings = std::move(open); }
    std::vector<MenuItem> applicationMenu() const override {
        std::vector<MenuItem> menu{{"About Tolvin", true, false, {}}};
        menu.insert(menu.end(), commands.begin(), commands.end());
        menu.push_back({"Settings…", static_cast<bool>(openSettings), false, openSettings});
        menu.push_back({"Quit Tolvin", true, false, [this] { ++terminateCount; }});
        return menu;
    }
    Subscription observeMenu(std::function<void()> handler) override {
        return m_menuChanged.subscribe(std::move(handler));
    }
    void terminate() override { ++terminateCount; }

    // What the desktop sends.
    void finishLaunching() {
        if (m_delegate) {
            m_delegate->applicationDidFinishLaunching();
        }
    }
    bool reopen(bool hasVisibleWindows = false) {
        return m_delegate ? m_delegate->applicationShouldHandleReopen(hasVisibleWindows) : true;
    }

    std::vector<MenuItem> commands;
    std::function<void()> openSettings;
    int activateCount = 0;
    mutable int terminateCount = 0; // the menu's Quit item counts from a const menu

private:
    void note(const std::string& what) {
        if (m_journal) {
            m_journal->add(what);
        }
    }
    Journal* m_journal;
    ActivationPolicy m_policy = ActivationPolicy::prohibited;
    ApplicationDelegate* m_delegate = nullptr;
    Signal<> m_menuChanged;
};

} // namespace tolvin::testing
