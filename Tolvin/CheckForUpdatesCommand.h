#pragma once

#include "Platform/Application.h"
#include "Platform/Observable.h"

#include <memory>
#include <vector>

namespace tolvin {

class RunLoop;
class Updater;

// The application menu's "Check for Updates…" item: absent without an update
// controller, disabled while the updater cannot check, redrawn on each change.
class CheckForUpdatesCommand {
public:
    CheckForUpdatesCommand(Updater& updater, Application& application, RunLoop& runLoop);
    std::vector<MenuItem> body() const;

private:
    void install();

    Updater& updater;
    Application& m_application;
    RunLoop& m_runLoop;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    Subscription m_observation;
};

} // namespace tolvin
