#pragma once

#include "Platform/Linux/X11/DesktopEntryCatalog.h"
#include "Platform/Workspace.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace tolvin {

class Log;
class ReportedRunningApplication;

// A workspace whose windows a compositor's helper of ours (a KWin script, a
// GNOME Shell extension) reports, and which minimises and restores them by
// asking that helper. Windows are grouped by process into applications, named
// after their desktop entries: a native window by its app id, an XWayland
// window by its class, as on X11.
//
// The windows we minimised are kept in a file of the runtime folder until
// restored, so that a later process (after a crash of this one) restores them,
// and never a window the user minimised.
class ReportedWindows : public QObject, public Workspace {
    Q_OBJECT
public:
    using StartTimeReader = std::function<std::optional<std::uint64_t>(int pid)>;

    ~ReportedWindows() override;

    // The helper has listed the windows.
    bool isConnected() const { return m_listed; }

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

protected:
    // `marksFile` holds the ids of the windows we minimised. Failures go to
    // `log` (none: not logged).
    ReportedWindows(Log* log, QString marksFile, StartTimeReader startTime, QObject* parent);

    // A window is described by {id, resourceClass, resourceName,
    // desktopFileName, pid, minimized}.
    void replaceAll(const QJsonArray& windows, const QString& active);
    void windowReported(const QJsonObject& description);
    // None: no window of ours is active.
    void windowActivated(const std::optional<QJsonObject>& description);
    void removeWindow(const QString& id);

    virtual bool canCommand() const = 0;
    virtual void requestMinimize(const QString& id) = 0;
    virtual void requestRestore(const QString& id) = 0;

    void logError(const QString& message) const;
    Log* m_log;

private:
    struct Window {
        ApplicationIdentity owner;
        bool minimized = false;
        bool minimizedByUs = false;
    };
    struct App {
        std::shared_ptr<ReportedRunningApplication> handle;
        std::vector<QString> windows; // in the order they came
    };
    struct Changes {
        std::vector<RunningApplicationPtr> launched;
        std::vector<RunningApplicationPtr> activated;
    };

    // Adds or updates one described window; a new application goes to `changes`.
    std::optional<QString> update(const QJsonObject& description, Changes& changes);
    void setActive(const QString& id, Changes& changes);
    void announce(const Changes& changes);
    void loadMarks();
    void storeMarks();

    QString m_marksFile;
    StartTimeReader m_startTime;
    bool m_listed = false;
    std::set<QString> m_storedMarks; // ids from the file, until their windows are seen
    std::map<QString, Window> m_windows;
    std::unordered_map<ApplicationIdentity, App, ApplicationIdentityHash> m_apps;
    QString m_activeWindow;
    DesktopEntryCatalog m_catalog{m_log};
    Signal<RunningApplicationPtr> m_didLaunch;
    Signal<RunningApplicationPtr> m_didActivate;
};

} // namespace tolvin
