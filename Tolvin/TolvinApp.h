#pragma once

#include <memory>

namespace tolvin {

struct Platform;
class AppDelegate;
class CheckForUpdatesCommand;
class SettingsWindow;

// The application: its delegate (made first, so the session manager exists
// before any scene), the settings scene and the update command.
class TolvinApp {
public:
    explicit TolvinApp(Platform& platform);
    ~TolvinApp();
    TolvinApp(const TolvinApp&) = delete;
    TolvinApp& operator=(const TolvinApp&) = delete;

    AppDelegate& appDelegate() { return *m_appDelegate; }
    // The scene description: the settings scene and the command after "About".
    void body();
    // The settings window, once it was opened.
    SettingsWindow* settingsWindow() const { return m_settingsWindow.get(); }

private:
    void openSettings();

    Platform& m_platform;
    std::unique_ptr<AppDelegate> m_appDelegate;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<CheckForUpdatesCommand> m_checkForUpdates;
};

} // namespace tolvin
