// The program: one instance per user in the user's X11 session. A second
// launch asks the running one to open its popover and leaves.

#include "Platform/ApplicationIconProvider.h"
#include "Platform/Linux/Audio/QtAudioEngine.h"
#include "Platform/Linux/Audio/WavFileReader.h"
#include "Platform/Linux/Bridge/BridgeRegistration.h"
#include "Platform/Linux/Bridge/BridgeScriptFactory.h"
#include "Platform/Linux/Bridge/BrowserBridge.h"
#include "Platform/Linux/Core/FileDefaults.h"
#include "Platform/Linux/Desktop/DBusNotifications.h"
#include "Platform/Linux/Desktop/FeedUpdateFramework.h"
#include "Platform/Linux/Desktop/NullHaptics.h"
#include "Platform/Linux/Desktop/QtAppInfo.h"
#include "Platform/Linux/Desktop/QtClock.h"
#include "Platform/Linux/Desktop/QtRunLoop.h"
#include "Platform/Linux/Desktop/QtTextServices.h"
#include "Platform/Linux/Desktop/SyslogLog.h"
#include "Platform/Linux/Desktop/XdgLoginItems.h"
#include "Platform/Linux/Shell/LinuxStatusBar.h"
#include "Platform/Linux/Shell/LinuxStatusItem.h"
#include "Platform/Linux/Shell/QtApplication.h"
#include "Platform/Linux/Shell/QtPopoverFactory.h"
#include "Platform/Linux/Shell/SingleInstance.h"
#include "Platform/Linux/Shell/X11FloatingPanels.h"
#include "Platform/Linux/Wayland/DBusSessionProbe.h"
#include "Platform/Linux/Wayland/GnomeShellWorkspace.h"
#include "Platform/Linux/Wayland/KWinWorkspace.h"
#include "Platform/Linux/X11/X11Workspace.h"
#include "Platform/Linux/X11/XdgApplicationFolders.h"
#include "Platform/Linux/X11/XdgApplicationIconProvider.h"
#include "Platform/Platform.h"
#include "Tolvin/AppDelegate.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPresenter.h"
#include "Tolvin/TolvinApp.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QDBusConnection>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tolvin;

namespace {

// Plasma's Wayland session: KWin's workspace; GNOME's with our Shell extension:
// the extension's; otherwise X11's, which in another Wayland session hides the
// XWayland clients and says so once.
std::unique_ptr<Workspace> makeWorkspace(QDBusConnection bus, Log& log) {
    const auto choice = WorkspaceChoice::choose(DBusSessionProbe(bus));
    if (!choice.logLine.empty()) {
        log.error("AppBlocker", choice.logLine);
    }
    if (choice.realisation == WorkspaceRealisation::KWin) {
        auto kwin = std::make_unique<KWinWorkspace>(bus, &log);
        if (kwin->waitUntilListed(5000)) {
            return kwin;
        }
    }
    if (choice.realisation == WorkspaceRealisation::GnomeShell) {
        auto shell = std::make_unique<GnomeShellWorkspace>(bus, &log);
        if (shell->isConnected()) {
            return shell;
        }
    }
    return std::make_unique<X11Workspace>(&log);
}

// The Linux realisations of every layer, wired for this process.
struct LinuxPlatform {
    explicit LinuxPlatform(QDBusConnection bus)
        : defaults(FileDefaults::standardFolder(), &log, &runLoop), notifications(appInfo, bus),
          loginItems(appInfo), workspace(makeWorkspace(bus, log)), folders("/usr/share", &log),
          icons(folders, *workspace), application(appInfo), statusBar(bus, application, &log),
          updateFramework(platform), bridge(platform), scripts(bridge), registration(&log) {
        platform.clock = &clock;
        platform.runLoop = &runLoop;
        platform.defaults = &defaults;
        platform.appInfo = &appInfo;
        platform.notifications = &notifications;
        platform.loginItems = &loginItems;
        platform.haptics = &haptics;
        platform.workspace = workspace.get();
        platform.applicationFolders = &icons.listed;
        platform.applicationIcons = &icons;
        platform.updateFramework = &updateFramework;
        platform.audioEngine = &audioEngine;
        platform.audioFiles = &audioFiles;
        platform.text = &text;
        platform.application = &application;
        platform.statusBar = &statusBar;
        platform.popovers = &popovers;
        platform.floatingPanels = &floatingPanels;
        platform.scripts = &scripts;
        // A click on the item that closed the open popover is that click's
        // whole effect: it must not open it again.
        popovers.onMake = [this](QtPopover& popover) {
            if (auto* item = statusBar.lastItem()) {
                item->setActivationFilter(
                    [&popover] { return popover.closedByTransienceWithin(0.4); });
            }
        };
        Platform::install(&platform);
        // Before the session manager exists: a restored session checks the
        // browsers at once.
        bridge.listen();
        registration.start();
    }
    ~LinuxPlatform() { Platform::install(nullptr); }

    // First: the layers made below keep the log they find in the platform.
    SyslogLog log;
    Platform platform{.log = &log};
    QtClock clock;
    QtRunLoop runLoop;
    QtAppInfo appInfo;
    FileDefaults defaults;
    DBusNotifications notifications;
    XdgLoginItems loginItems;
    NullHaptics haptics;
    std::unique_ptr<Workspace> workspace;
    XdgApplicationFolders folders;
    XdgApplicationIconProvider icons;
    QtAudioEngine audioEngine{&log};
    WavFileReader audioFiles;
    QtTextServices text;
    QtApplication application;
    LinuxStatusBar statusBar;
    QtPopoverFactory popovers;
    X11FloatingPanels floatingPanels;
    FeedUpdateFramework updateFramework;
    BrowserBridge bridge;
    BridgeScriptFactory scripts;
    BridgeRegistration registration;
};

// Everything of the running application, made once this process owns the name.
struct RunningTolvin {
    explicit RunningTolvin(QDBusConnection bus) : layers(bus), app(layers.platform) {
        BlockAlertPresenting::setShared(&BlockAlertPresenter::shared());
        app.body();
        layers.application.setDelegate(&app.appDelegate());
        layers.application.finishLaunching();
        // The interface faces once the item is on screen: the panel's text
        // does not use them, and loading them takes as long as the rest.
        if (auto* item = layers.statusBar.lastItem()) {
            QObject::connect(item, &LinuxStatusItem::presented, item, [] {
                static const bool registered = Instrument::registerFonts() > 0;
                (void)registered;
            });
        }
    }
    ~RunningTolvin() { BlockAlertPresenting::setShared(nullptr); }

    LinuxPlatform layers;
    TolvinApp app;
};

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs("Tolvin needs an X11 session (DISPLAY is not set).\n", stderr);
        return 1;
    }
    // Hiding other applications' windows works only through X11, also under XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setApplicationName(QStringLiteral("Tolvin"));
    QApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QDBusConnection bus = QDBusConnection::sessionBus();
    SyslogLog startLog;
    SingleInstance instance(bus, &startLog);
    std::unique_ptr<RunningTolvin> running;
    instance.onReopen = [&running] {
        if (running) {
            running->layers.application.reopen();
        }
    };
    instance.start([&] { running = std::make_unique<RunningTolvin>(bus); },
                   [](bool) { QCoreApplication::exit(0); });
    // The last changes reach the file before anything is torn down.
    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, [&running] {
        if (running) {
            running->layers.defaults.synchronize();
        }
    });
    const int status = qtApp.exec();
    running.reset();
    QtAudioEngine::endProcess(status);
}
