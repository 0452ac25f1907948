#pragma once

// The platform layers one process uses. The product fills it with the Linux
// realisations, tests with the doubles. Shared instances reach it through
// Platform::current().

namespace tolvin {

class Clock;
class RunLoop;
class Defaults;
class AppInfo;
class Log;
class Notifications;
class LoginItems;
class Haptics;
class Workspace;
class ApplicationFolders;
class AppleScriptFactory;
class UpdateFramework;
class AudioEngine;
class AudioFileReader;
class TextServices;
class Application;
class StatusBar;
class PopoverFactory;
class ApplicationIconProvider;
class FloatingPanels;

struct Platform {
    Clock* clock = nullptr;
    RunLoop* runLoop = nullptr;
    Defaults* defaults = nullptr;
    AppInfo* appInfo = nullptr;
    Log* log = nullptr;
    Notifications* notifications = nullptr;
    LoginItems* loginItems = nullptr;
    Haptics* haptics = nullptr;
    Workspace* workspace = nullptr;
    ApplicationFolders* applicationFolders = nullptr;
    AppleScriptFactory* scripts = nullptr;
    UpdateFramework* updateFramework = nullptr;
    AudioEngine* audioEngine = nullptr;
    AudioFileReader* audioFiles = nullptr;
    TextServices* text = nullptr;
    Application* application = nullptr;
    StatusBar* statusBar = nullptr;
    PopoverFactory* popovers = nullptr;
    FloatingPanels* floatingPanels = nullptr;
    // Pictures of applications, for the Qt side.
    ApplicationIconProvider* applicationIcons = nullptr;

    // The process's platform. Set once at start-up (tests: per test).
    static Platform& current();
    static void install(Platform* platform);
};

} // namespace tolvin
