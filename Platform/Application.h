#pragma once

#include "Observable.h"

#include <functional>
#include <string>
#include <vector>

namespace tolvin {

enum class ActivationPolicy { regular, accessory, prohibited };

// Messages the application sends its delegate, on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    // The program was launched again while running. False: do nothing else.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
};

// One item of the application menu.
struct MenuItem {
    std::string title;
    bool enabled = true;
    bool separator = false;
    std::function<void()> action;
};

// The running application itself.
class Application {
public:
    virtual ~Application() = default;
    // Brings this application to the front.
    virtual void activate(bool ignoringOtherApps) = 0;

    // The shell's part; doubles of the services' side need not implement it.
    virtual void setActivationPolicy(ActivationPolicy) {}
    virtual ActivationPolicy activationPolicy() const { return ActivationPolicy::prohibited; }
    // Not owned.
    virtual void setDelegate(ApplicationDelegate*) {}
    // Items placed right after "About", before "Settings…".
    virtual void setCommandsAfterAppInfo(std::vector<MenuItem>) {}
    // The scene that "Settings…" (and its shortcut) opens.
    virtual void setSettingsScene(std::function<void()>) {}
    // The whole menu: About, the commands, Settings…, Quit.
    virtual std::vector<MenuItem> applicationMenu() const { return {}; }
    // Called after the menu changed.
    [[nodiscard]] virtual Subscription observeMenu(std::function<void()>) { return {}; }
    virtual void terminate() {}
};

} // namespace tolvin
