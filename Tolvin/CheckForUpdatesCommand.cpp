#include "CheckForUpdatesCommand.h"

#include "Tolvin/Services/Updater.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

namespace tolvin {

CheckForUpdatesCommand::CheckForUpdatesCommand(Updater& updater, Application& application)
    : updater(updater), m_application(application) {
    install();
    observe(updater, &m_observer, [this] { install(); });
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
