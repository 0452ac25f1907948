#pragma once

#include "Platform/Application.h"

#include <QObject>
#include <vector>

namespace tolvin {

class Updater;

// The application menu's "Check for Updates…" item: absent without an update
// controller, disabled while the updater cannot check, redrawn on each change.
class CheckForUpdatesCommand {
public:
    CheckForUpdatesCommand(Updater& updater, Application& application);
    std::vector<MenuItem> body() const;

private:
    void install();

    Updater& updater;
    Application& m_application;
    // Holds the updater's observation: it ends with the command.
    QObject m_observer;
};

} // namespace tolvin
