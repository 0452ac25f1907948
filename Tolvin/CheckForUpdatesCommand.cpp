#include "CheckForUpdatesCommand.h"

#include "Platform/RunLoop.h"
#include "Tolvin/Services/Updater.h"

namespace tolvin {

CheckForUpdatesCommand::CheckForUpdatesCommand(Updater& updater, Application& application,
                                               RunLoop& runLoop)
    : updater(updater), m_application(application), m_runLoop(runLoop) {
    install();
    // The updater announces before it changes: redraw after.
    std::weak_ptr<int> alive = m_alive;
    m_observation = updater.observeWillChange([this, alive] {
        m_runLoop.post([this, alive] {
            if (!alive.expired()) {
                install();
            }
        });
    });
}

std::vector<MenuItem> CheckForUpdatesCommand::body() const {
    if (!updater.controller()) {
        return {};
    }
    Updater* source = &updater;
    return {{"Check for Updates…", updater.canCheckForUpdates(), false, [source] {
                 if (auto* controller = source->controller()) {
                     controller->checkForUpdates();
                 }
             }}};
}

void CheckForUpdatesCommand::install() {
    m_application.setCommandsAfterAppInfo(body());
}

} // namespace tolvin
