#pragma once

#include "Platform/Linux/X11/DesktopEntryCatalog.h"
#include "Platform/Workspace.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace tolvin {

class Log;
class KWinRunningApplication;

// The workspace of a Plasma Wayland session, native and XWayland windows
// alike. KWin runs a script of ours (loaded over org.kde.KWin /Scripting and
// unloaded again when this object goes) that reports windows to this object
// and takes minimise and restore commands from its answers to nextCommands.
// Only calls from the owner of org.kde.KWin are accepted.
//
// The windows we minimised are kept in a file of the runtime folder until
// restored, so that a later process (after a crash of this one) restores them,
// and never a window the user minimised.
class KWinWorkspace : public QObject, public QDBusContext, public Workspace {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvin.KWinWorkspace")
public:
    static constexpr const char* kObjectPath = "/org/tolvin/KWinWorkspace";
    static constexpr const char* kPluginName = "tolvin";

    using StartTimeReader = std::function<std::optional<std::uint64_t>(int pid)>;

    // `marksFile` holds the ids of the windows we minimised (empty: in the
    // runtime folder). Failures go to `log` (none: not logged).
    KWinWorkspace(QDBusConnection bus, Log* log = nullptr, QString marksFile = {},
                  StartTimeReader startTime = {}, QObject* parent = nullptr);
    ~KWinWorkspace() override;

    // The script runs and has listed the windows.
    bool isConnected() const { return m_listed; }
    // Waits up to `milliseconds` for the script's first list of windows.
    bool waitUntilListed(int milliseconds);

    std::vector<RunningApplicationPtr> runningApplications() const override;
    RunningApplicationPtr frontmostApplication() const override;
    [[nodiscard]] Subscription
    observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) override;
    [[nodiscard]] Subscription
    observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) override;

    // For the application handles.
    bool isHidden(const ApplicationIdentity& id) const;
    bool isActive(const ApplicationIdentity& id) const;
    bool isTerminated(const ApplicationIdentity& id) const;
    bool hide(const ApplicationIdentity& id);
    bool unhide(const ApplicationIdentity& id);

public Q_SLOTS:
    // From the script: JSON texts.
    Q_SCRIPTABLE void windowsListed(const QString& json);
    Q_SCRIPTABLE void windowAdded(const QString& json);
    Q_SCRIPTABLE void windowActivated(const QString& json);
    Q_SCRIPTABLE void windowChanged(const QString& json);
    Q_SCRIPTABLE void windowRemoved(const QString& json);
    // Answered (later, when there are commands, or after a quiet while) with a
    // JSON list of {id, action}.
    Q_SCRIPTABLE QString nextCommands();

private:
    struct Window {
        ApplicationIdentity owner;
        bool minimized = false;
        bool minimizedByUs = false;
    };
    struct App {
        std::shared_ptr<KWinRunningApplication> handle;
        std::vector<QString> windows; // in the order they came
    };
    struct Changes {
        std::vector<RunningApplicationPtr> launched;
        std::vector<RunningApplicationPtr> activated;
    };

    bool fromKWin();
    void loadScript();
    void unloadScript();
    // Adds or updates one described window; a new application goes to `changes`.
    std::optional<QString> update(const QJsonObject& description, Changes& changes);
    void removeWindow(const QString& id);
    void setActive(const QString& id, Changes& changes);
    void announce(const Changes& changes);
    void queue(const QString& id, const char* action);
    void answerPoll();
    void loadMarks();
    void storeMarks();
    void logError(const QString& message) const;

    QDBusConnection m_bus;
    Log* m_log;
    QString m_marksFile;
    StartTimeReader m_startTime;
    QString m_scriptFile;
    QString m_kwinOwner;
    bool m_loaded = false;
    bool m_listed = false;
    std::set<QString> m_storedMarks; // ids from the file, until their windows are seen
    std::map<QString, Window> m_windows;
    std::unordered_map<ApplicationIdentity, App, ApplicationIdentityHash> m_apps;
    QString m_activeWindow;
    std::vector<std::pair<QString, const char*>> m_commands;
    std::optional<QDBusMessage> m_poll;
    QTimer m_pollTimeout;
    std::function<void()> m_onListed; // while waitUntilListed runs
    DesktopEntryCatalog m_catalog{m_log};
    Signal<RunningApplicationPtr> m_didLaunch;
    Signal<RunningApplicationPtr> m_didActivate;
};

} // namespace tolvin
