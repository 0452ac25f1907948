#include "TolvinApp.h"

#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Tolvin/AppDelegate.h"
#include "Tolvin/CheckForUpdatesCommand.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/SettingsWindow.h"

namespace tolvin {

TolvinApp::TolvinApp(Platform& platform)
    : m_platform(platform), m_appDelegate(std::make_unique<AppDelegate>(platform)) {}

TolvinApp::~TolvinApp() = default;

void TolvinApp::body() {
    // Never opened at launch: only "Settings…" and its shortcut open it.
    m_platform.application->setSettingsScene([this] { openSettings(); });
    m_checkForUpdates =
        std::make_unique<CheckForUpdatesCommand>(Updater::shared(), *m_platform.application);
}

void TolvinApp::openSettings() {
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<SettingsWindow>(&m_appDelegate->focusManager);
    }
    m_settingsWindow->present();
}

} // namespace tolvin
