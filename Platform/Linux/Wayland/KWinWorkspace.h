#pragma once

#include "ReportedWindows.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace tolvin {

// The workspace of a Plasma Wayland session, native and XWayland windows
// alike. KWin runs a script of ours (loaded over org.kde.KWin /Scripting and
// unloaded again when this object goes) that reports windows to this object
// and takes minimise and restore commands from its answers to nextCommands.
// Only calls from the owner of org.kde.KWin are accepted.
class KWinWorkspace : public ReportedWindows, public QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvin.KWinWorkspace")
public:
    static constexpr const char* kObjectPath = "/org/tolvin/KWinWorkspace";
    static constexpr const char* kPluginName = "tolvin";

    // `marksFile`: empty for the runtime folder's.
    KWinWorkspace(QDBusConnection bus, Log* log = nullptr, QString marksFile = {},
                  StartTimeReader startTime = {}, QObject* parent = nullptr);
    ~KWinWorkspace() override;

    // Waits up to `milliseconds` for the script's first list of windows.
    bool waitUntilListed(int milliseconds);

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

protected:
    bool canCommand() const override { return m_loaded; }
    void requestMinimize(const QString& id) override { queue(id, "minimize"); }
    void requestRestore(const QString& id) override { queue(id, "restore"); }

private:
    bool fromKWin();
    void loadScript();
    void unloadScript();
    void queue(const QString& id, const char* action);
    void answerPoll();

    QDBusConnection m_bus;
    QString m_scriptFile;
    QString m_kwinOwner;
    bool m_loaded = false;
    std::vector<std::pair<QString, const char*>> m_commands;
    std::optional<QDBusMessage> m_poll;
    QTimer m_pollTimeout;
    std::function<void()> m_onListed; // while waitUntilListed runs
};

} // namespace tolvin
