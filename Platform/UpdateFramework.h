#pragma once

#include "Observable.h"

#include <functional>
#include <memory>
#include <string>

namespace tolvin {

// The software-update framework's standard updater controller.
class UpdateController {
public:
    virtual ~UpdateController() = default;
    virtual bool canCheckForUpdates() const = 0;
    // Delivers the current value at once when initial is true, then every change.
    [[nodiscard]] virtual Subscription observeCanCheckForUpdates(std::function<void(bool)> handler,
                                                                 bool initial) = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    virtual void checkForUpdates() = 0;
};

class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    // Makes a controller for the feed with its updater started, no delegates.
    virtual std::unique_ptr<UpdateController> startController(const std::string& feedAddress) = 0;
};

} // namespace tolvin
