#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

namespace tolvin::testing {

// What a probe script inside KWin last said of each window, keyed by app id
// (or, without one, by the lower-cased class KWin keeps).
class KWinWindowProbe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvin.TestProbe")
public:
    struct State {
        bool minimized = false;
        int minimizations = 0;
        double addedAt = 0;        // KWin's clock, ms
        double firstMinimized = 0; // KWin's clock, ms
    };
    std::map<QString, State> windows;

public Q_SLOTS:
    Q_SCRIPTABLE void state(const QString& json);
};

// A headless kwin_wayland with XWayland on a bus of its own, started by
// start() and stopped with the object, with desktop entries in a private
// XDG_DATA_HOME (set for this process) and window clients on demand.
class PrivateKWin {
public:
    PrivateKWin();
    ~PrivateKWin();
    PrivateKWin(const PrivateKWin&) = delete;
    PrivateKWin& operator=(const PrivateKWin&) = delete;

    // Empty on success, else what failed (with KWin's log).
    QString start();

    QString path(const QString& sub) const { return m_root.filePath(sub); }
    QString log() const;
    QDBusConnection& bus() { return *m_connection; }
    const QString& busAddress() const { return m_busAddress; }
    const QString& waylandSocket() const { return m_socket; }
    const QString& display() const { return m_display; }
    KWinWindowProbe& probe() { return m_probe; }
    // The probe's state of `key`, or null before the window was seen.
    KWinWindowProbe::State* seen(const QString& key);

    void writeEntry(const QString& desktopId, const QString& name);
    // The environment of a client of this compositor.
    QProcessEnvironment environment() const;
    // A window client: native (app id) or XWayland (class). Returns once started.
    QProcess* startClient(bool wayland, const QString& appIdOrClass);

    QDBusMessage scripting(const QString& method, const QVariantList& args);
    // Loads and starts a script under `plugin`; a plugin of that name goes first.
    bool runScript(const QString& text, const QString& plugin);
    // Runs `action` (JavaScript with the window as `w`) on the windows of `key`,
    // as the user would.
    void userAct(const QString& key, const QString& action);
    void activate(const QString& key);

private:
    QTemporaryDir m_root;
    QProcess m_busDaemon;
    QString m_busAddress;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_connection;
    QProcess m_compositor;
    QString m_socket;
    QString m_display;
    KWinWindowProbe m_probe;
    std::vector<std::unique_ptr<QProcess>> m_clients;
    int m_scripts = 0;
};

// Runs the event loop until `done` or the deadline.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 20000);

} // namespace tolvin::testing
