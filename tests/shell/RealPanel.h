#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tolvin::testing {

// A desktop panel that Debian packages, started on this process's display and
// a given session bus with a configuration of the test's own, along the top
// edge, and stopped with the object.
class RealPanel {
public:
    enum class Kind {
        xfce,   // xfce4-panel; with its status tray it is also the watcher and host
        lxqt,   // lxqt-panel with its status notifier plugin (watcher and host)
        trayer, // trayer at the top right: an XEmbed tray, no status notifier host
    };
    struct Options {
        Kind kind = Kind::xfce;
        bool dark = false;
        bool statusTray = true; // xfce: the status tray plugin, else only a clock
    };

    RealPanel(Options options, QString busAddress);
    ~RealPanel();
    RealPanel(const RealPanel&) = delete;
    RealPanel& operator=(const RealPanel&) = delete;

    // Starts it; true once it reserves its edge (and, with a tray of status
    // notifier items, once its watcher is on the bus).
    bool start(QString* failure);
    void stop();
    bool isRunning() const { return m_panel.state() != QProcess::NotRunning; }
    // The panel's own background, as its configuration asks for.
    QString background() const;

private:
    QProcessEnvironment environment() const;
    void writeConfiguration();

    Options m_options;
    QString m_bus;
    QTemporaryDir m_root;
    QProcess m_settingsDaemon; // xfconfd, with the configuration of this panel
    QProcess m_panel;
};

} // namespace tolvin::testing
