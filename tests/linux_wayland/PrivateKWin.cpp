#include "PrivateKWin.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <unistd.h>

namespace tolvin::testing {

namespace {

constexpr const char* kProbeScript = R"js(
const report = function (w) {
    const key = String(w.desktopFileName || "") || String(w.resourceClass || "");
    callDBus(SERVICE, "/probe", "org.tolvin.TestProbe", "state",
             JSON.stringify({key: key, minimized: !!w.minimized, at: Date.now()}));
};
const watch = function (w) {
    if (!w.normalWindow) { return; }
    report(w);
    for (const name of ["minimizedChanged", "clientMinimized", "clientUnminimized",
                        "desktopFileNameChanged"]) {
        if (w[name] !== undefined) { w[name].connect(function () { report(w); }); }
    }
};
(workspace.windowAdded || workspace.clientAdded).connect(watch);
for (const w of (workspace.windowList ? workspace.windowList() : workspace.clientList())) { watch(w); }
)js";

} // namespace

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    if (done()) {
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || timer.elapsed() > milliseconds) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    return done();
}

void KWinWindowProbe::state(const QString& json) {
    const auto o = QJsonDocument::fromJson(json.toUtf8()).object();
    auto [it, fresh] = windows.try_emplace(o.value(QStringLiteral("key")).toString());
    auto& s = it->second;
    const bool minimized = o.value(QStringLiteral("minimized")).toBool();
    const double at = o.value(QStringLiteral("at")).toDouble();
    if (fresh) {
        s.addedAt = at;
    }
    if (minimized && !s.minimized && s.minimizations++ == 0) {
        s.firstMinimized = at;
    }
    s.minimized = minimized;
}

PrivateKWin::PrivateKWin() {
    for (const char* sub : {"bin", "runtime", "data/applications"}) {
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    }
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::setenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit().constData(), 1);
}

PrivateKWin::~PrivateKWin() {
    for (auto& client : m_clients) {
        client->kill();
        client->waitForFinished(3000);
    }
    if (m_compositor.state() != QProcess::NotRunning) {
        m_compositor.terminate();
        if (!m_compositor.waitForFinished(5000)) {
            m_compositor.kill();
            m_compositor.waitForFinished(3000);
        }
    }
    m_connection.reset();
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    if (m_busDaemon.state() != QProcess::NotRunning) {
        m_busDaemon.kill();
        m_busDaemon.waitForFinished(3000);
    }
}

QString PrivateKWin::log() const {
    QFile log(path(QStringLiteral("kwin.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString PrivateKWin::start() {
    if (!m_root.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    m_busDaemon.setProgram(QStringLiteral("dbus-daemon"));
    m_busDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    m_busDaemon.start();
    if (!m_busDaemon.waitForStarted(10000) ||
        !waitUntil([&] { return m_busDaemon.canReadLine(); }, 10000)) {
        return QStringLiteral("no bus");
    }
    m_busAddress = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
    static int connections = 0;
    m_connectionName = QStringLiteral("private-kwin-%1").arg(++connections);
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_busAddress, m_connectionName));
    if (!m_connection->isConnected()) {
        return QStringLiteral("no connection to the bus");
    }

    // The packaged binary's file capability fails where a container drops
    // it; a copy has none. KWin takes its own platform plugin only under its
    // own file name.
    const QString kwin = path(QStringLiteral("bin/kwin_wayland"));
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin)) {
        return QStringLiteral("kwin_wayland is not installed");
    }
    const QString tellDisplay = path(QStringLiteral("bin/tell-display"));
    {
        QFile script(tellDisplay);
        if (!script.open(QIODevice::WriteOnly)) {
            return QStringLiteral("cannot write %1").arg(tellDisplay);
        }
        script.write("#!/bin/sh\necho \"$DISPLAY\" > \"$0.out\"\n");
    }
    QFile::setPermissions(tellDisplay, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m_socket = QStringLiteral("tolvin-kwin-%1-%2").arg(::getpid()).arg(connections);
    m_compositor.setProcessEnvironment(environment());
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    m_compositor.setStandardOutputFile(path(QStringLiteral("kwin.log")));
    m_compositor.start(kwin, {QStringLiteral("--virtual"), QStringLiteral("--xwayland"),
                              QStringLiteral("--socket"), m_socket, QStringLiteral("--width"),
                              QStringLiteral("1280"), QStringLiteral("--height"),
                              QStringLiteral("800"), tellDisplay});
    if (!m_compositor.waitForStarted(10000)) {
        return QStringLiteral("kwin_wayland did not start");
    }
    const bool up = waitUntil(
        [&] {
            QFile out(tellDisplay + QStringLiteral(".out"));
            if (out.open(QIODevice::ReadOnly)) {
                m_display = QString::fromUtf8(out.readAll()).trimmed();
            }
            return !m_display.isEmpty() && m_connection->interface()
                                               ->isServiceRegistered(QStringLiteral("org.kde.KWin"))
                                               .value();
        },
        30000);
    if (!up) {
        return QStringLiteral("KWin did not come up:\n") + log();
    }
    if (!m_connection->registerObject(QStringLiteral("/probe"), &m_probe,
                                      QDBusConnection::ExportScriptableSlots) ||
        !runScript(QStringLiteral("const SERVICE = \"%1\";\n").arg(m_connection->baseService()) +
                       QString::fromLatin1(kProbeScript),
                   QStringLiteral("tolvin-test-probe"))) {
        return QStringLiteral("the probe script did not load");
    }
    return {};
}

KWinWindowProbe::State* PrivateKWin::seen(const QString& key) {
    const auto it = m_probe.windows.find(key);
    return it == m_probe.windows.end() ? nullptr : &it->second;
}

void PrivateKWin::writeEntry(const QString& id, const QString& name) {
    QFile file(path(QStringLiteral("data/applications/%1.desktop").arg(id)));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n")
                       .arg(name)
                       .toUtf8());
    }
}

QProcessEnvironment PrivateKWin::environment() const {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

QProcess* PrivateKWin::startClient(bool wayland, const QString& appIdOrClass) {
    auto client = std::make_unique<QProcess>();
    auto env = environment();
    QStringList args;
    if (wayland) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        args = {QStringLiteral("--app-id"), appIdOrClass};
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        args = {QStringLiteral("--class"), appIdOrClass};
    }
    client->setProcessEnvironment(env);
    client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client->start(QStringLiteral(TOLVIN_WINDOW_CLIENT), args);
    client->waitForStarted(10000);
    m_clients.push_back(std::move(client));
    return m_clients.back().get();
}

QDBusMessage PrivateKWin::scripting(const QString& method, const QVariantList& args) {
    auto message =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                       QStringLiteral("org.kde.kwin.Scripting"), method);
    message.setArguments(args);
    return m_connection->call(message, QDBus::Block, 10000);
}

bool PrivateKWin::runScript(const QString& text, const QString& plugin) {
    const QString file = m_root.filePath(plugin + QStringLiteral(".js"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    out.write(text.toUtf8());
    out.close();
    scripting(QStringLiteral("unloadScript"), {plugin});
    const auto loaded = scripting(QStringLiteral("loadScript"), {file, plugin});
    scripting(QStringLiteral("start"), {});
    return loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().isEmpty() &&
           loaded.arguments().front().toInt() >= 0;
}

void PrivateKWin::userAct(const QString& key, const QString& action) {
    runScript(QStringLiteral("for (const w of (workspace.windowList ? workspace.windowList() "
                             ": workspace.clientList())) {\n"
                             "  const key = String(w.desktopFileName || '') || "
                             "String(w.resourceClass || '');\n"
                             "  if (key === '%1') { %2 }\n}\n")
                  .arg(key, action),
              QStringLiteral("tolvin-test-act-%1").arg(++m_scripts));
}

void PrivateKWin::activate(const QString& key) {
    userAct(key,
            QStringLiteral("if (workspace.activeWindow !== undefined) { "
                           "workspace.activeWindow = w; } else { workspace.activeClient = w; }"));
}

} // namespace tolvin::testing
