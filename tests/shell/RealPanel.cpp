#include "RealPanel.h"

#include "ShellTestSupport.h"
#include "X11Probe.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tolvin::testing {

namespace {

// xfconfd lives in the architecture's library folder.
QString xfconfd() {
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const auto& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = lib.filePath(arch + QStringLiteral("/xfce4/xfconf/xfconfd"));
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return lib.filePath(QStringLiteral("xfce4/xfconf/xfconfd"));
}

void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text);
    }
}

} // namespace

RealPanel::RealPanel(Options options, QString busAddress)
    : m_options(options), m_bus(std::move(busAddress)) {}

RealPanel::~RealPanel() {
    stop();
}

QString RealPanel::background() const {
    return m_options.dark ? QStringLiteral("#2b2b2b") : QStringLiteral("#f6f5f4");
}

QProcessEnvironment RealPanel::environment() const {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
    env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No accessibility bus, no session manager: nothing else starts on our bus.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("0"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    env.remove(QStringLiteral("GTK_THEME"));
    return env;
}

void RealPanel::writeConfiguration() {
    const QString config = m_root.filePath(QStringLiteral("config"));
    QDir().mkpath(m_root.filePath(QStringLiteral("home")));
    if (m_options.kind == Kind::xfce) {
        // Plugin 1 takes the free length, so what follows sits at the right.
        const QByteArray last = m_options.statusTray ? "systray" : "clock";
        writeFile(config + QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"),
                  R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value=")" +
                      QByteArray(m_options.dark ? "true" : "false") + R"("/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="icon-size" type="uint" value="16"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-2" type="string" value=")" +
                      last + R"("/>
  </property>
</channel>
)");
    } else if (m_options.kind == Kind::lxqt) {
        writeFile(config + QStringLiteral("/lxqt/panel.conf"), R"([General]
panels=panel1

[panel1]
position=Top
desktop=0
panelSize=26
iconSize=16
background-color=)" + background().toLatin1() + R"(
font-color=)" + QByteArray(m_options.dark ? "#eeeeec" : "#2e3436") +
                                                                   R"(
plugins=spacer,statusnotifier

[spacer]
type=spacer
expandable=true

[statusnotifier]
type=statusnotifier
alignment=Right
)");
    }
}

bool RealPanel::start(QString* failure) {
    if (!m_root.isValid()) {
        *failure = QStringLiteral("no temporary folder");
        return false;
    }
    writeConfiguration();
    const auto env = environment();
    QString program;
    QStringList arguments;
    switch (m_options.kind) {
    case Kind::xfce:
        // Our own settings daemon: one the bus started would read the test's configuration.
        m_settingsDaemon.setProcessEnvironment(env);
        m_settingsDaemon.setStandardOutputFile(QProcess::nullDevice());
        m_settingsDaemon.setStandardErrorFile(QProcess::nullDevice());
        m_settingsDaemon.start(xfconfd(), {});
        if (!m_settingsDaemon.waitForStarted(10000)) {
            *failure = QStringLiteral("xfconfd does not start (is xfce4-panel installed?)");
            return false;
        }
        program = QStringLiteral("xfce4-panel");
        break;
    case Kind::lxqt:
        program = QStringLiteral("lxqt-panel");
        break;
    case Kind::trayer:
        program = QStringLiteral("trayer");
        arguments = {QStringLiteral("--edge"),
                     QStringLiteral("top"),
                     QStringLiteral("--align"),
                     QStringLiteral("right"),
                     QStringLiteral("--widthtype"),
                     QStringLiteral("pixel"),
                     QStringLiteral("--width"),
                     QStringLiteral("120"),
                     QStringLiteral("--heighttype"),
                     QStringLiteral("pixel"),
                     QStringLiteral("--height"),
                     QStringLiteral("28"),
                     QStringLiteral("--SetDockType"),
                     QStringLiteral("true"),
                     QStringLiteral("--SetPartialStrut"),
                     QStringLiteral("true"),
                     QStringLiteral("--transparent"),
                     QStringLiteral("false"),
                     QStringLiteral("--tint"),
                     QStringLiteral("0x333333")};
        break;
    }
    auto bus = QDBusConnection::connectToBus(m_bus, QStringLiteral("panel-probe"));
    m_panel.setProcessEnvironment(env);
    // To a file: a pipe nobody reads would stall a talkative panel.
    const QString log = m_root.filePath(QStringLiteral("panel.log"));
    m_panel.setProcessChannelMode(QProcess::MergedChannels);
    m_panel.setStandardOutputFile(log);
    m_panel.start(program, arguments);
    if (!m_panel.waitForStarted(10000)) {
        *failure = program + QStringLiteral(" does not start (see scripts/packages.d/panels.txt)");
        return false;
    }
    X11Probe probe;
    const bool tray = m_options.kind != Kind::trayer && m_options.statusTray;
    const bool ready = waitUntil(
        [&] {
            const auto area = probe.workArea();
            const bool reserved = area && area->top() > 0;
            const bool watching = !tray || bus.interface()->isServiceRegistered(
                                               QStringLiteral("org.kde.StatusNotifierWatcher"));
            return (reserved && watching) || m_panel.state() == QProcess::NotRunning;
        },
        30000);
    QDBusConnection::disconnectFromBus(QStringLiteral("panel-probe"));
    if (!ready || m_panel.state() == QProcess::NotRunning) {
        QFile output(log);
        output.open(QIODevice::ReadOnly);
        *failure = program + QStringLiteral(" did not take its place: ") +
                   QString::fromLocal8Bit(output.readAll());
        return false;
    }
    return true;
}

void RealPanel::stop() {
    for (auto* process : {&m_panel, &m_settingsDaemon}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }
}

} // namespace tolvin::testing
