// GNOME Shell's workspace and the app blocker against a real gnome-shell
// (headless, Wayland, private session and system buses), with Tolvin's
// extension installed by `cmake --install` and enabled through its settings
// key before the Shell starts; and the same extension installed but disabled.

#include "Platform/Linux/Wayland/DBusSessionProbe.h"
#include "Platform/Linux/Wayland/GnomeShellWorkspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "PrivateKWin.h"
#include "Tolvin/Services/AppBlockerService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tolvin;
using tolvin::testing::waitUntil;

namespace {

const QString kBlocked = QStringLiteral("org.tolvin.TestBlocked");
const QString kBlockedLater = QStringLiteral("org.tolvin.TestBlockedLater");
const QString kOther = QStringLiteral("org.tolvin.TestOther");
const QString kMinimisedBefore = QStringLiteral("org.tolvin.TestBlockedMinimised");
const QString kX11 = QStringLiteral("TolvinBlockedX11");

// Creation and minimising times of windows, from the extension's signals.
class ShellSignals : public QObject {
    Q_OBJECT
public:
    std::map<QString, qint64> created, minimised; // by app id or class, ms on our clock
    std::map<QString, int> minimisations;
    QElapsedTimer clock;
public Q_SLOTS:
    void onCreated(const QString& json) { note(json, created); }
    void onChanged(const QString& json) {
        const auto o = QJsonDocument::fromJson(json.toUtf8()).object();
        if (o.value(QStringLiteral("minimized")).toBool()) {
            note(json, minimised);
            ++minimisations[key(o)];
        }
    }

    static QString key(const QJsonObject& o) {
        const QString appId = o.value(QStringLiteral("desktopFileName")).toString();
        return appId.isEmpty() ? o.value(QStringLiteral("resourceClass")).toString() : appId;
    }

private:
    void note(const QString& json, std::map<QString, qint64>& into) {
        into.try_emplace(key(QJsonDocument::fromJson(json.toUtf8()).object()), clock.elapsed());
    }
};

// The test's own extension: brings a window to the front as the user would.
constexpr const char* kActivatorMetadata =
    R"({"uuid": "tolvin-test@tolvin.org", "name": "Tolvin test", "description": "Activates windows",
       "shell-version": ["43", "44"]})";
constexpr const char* kActivatorScript = R"js(
const {Gio} = imports.gi;
const Main = imports.ui.main;
const Iface = `<node><interface name="org.tolvin.TestActivator">
  <method name="Activate"><arg type="s" direction="in" name="id"/></method>
</interface></node>`;
class Activator {
    enable() {
        this._exported = Gio.DBusExportedObject.wrapJSObject(Iface, this);
        this._exported.export(Gio.DBus.session, '/org/tolvin/TestActivator');
    }
    disable() { this._exported.unexport(); }
    Activate(id) {
        for (const actor of global.get_window_actors()) {
            if (String(actor.meta_window.get_id()) === id) {
                Main.activateWindow(actor.meta_window);
            }
        }
    }
}
function init() { return new Activator(); }
)js";

class GnomeShellTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "tolvin_gnome_shell_workspace_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            new QCoreApplication(argc, argv);
        }
    }

    QString path(const QString& sub) const { return root.filePath(sub); }

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"),
                   path(QStringLiteral("prefix/share")) + QStringLiteral(":/usr/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemAddress);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program, args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QString startBus(QProcess& daemon, const QStringList& args) {
        daemon.setProgram(QStringLiteral("dbus-daemon"));
        daemon.setArguments(args + QStringList{QStringLiteral("--nofork"),
                                               QStringLiteral("--nopidfile"),
                                               QStringLiteral("--print-address=1")});
        daemon.start();
        if (!daemon.waitForStarted(10000) ||
            !waitUntil([&] { return daemon.canReadLine(); }, 10000)) {
            return {};
        }
        return QString::fromUtf8(daemon.readLine()).trimmed();
    }

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* sub :
             {"home/.config", "home/.local/share/applications", "runtime",
              "home/.local/share/gnome-shell/extensions/tolvin-test@tolvin.org"}) {
            QDir().mkpath(path(QString::fromLatin1(sub)));
        }
        for (const auto& [file, text] : {std::pair{"metadata.json", kActivatorMetadata},
                                         std::pair{"extension.js", kActivatorScript}}) {
            QFile out(path(
                QStringLiteral("home/.local/share/gnome-shell/extensions/tolvin-test@tolvin.org/") +
                QLatin1String(file)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        QFile::setPermissions(path(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
        for (const auto& [id, name] :
             {std::pair{kBlocked, "Blocked Native"}, std::pair{kBlockedLater, "Blocked Native"},
              std::pair{kMinimisedBefore, "Blocked Native"}, std::pair{kOther, "Other Native"},
              std::pair{kX11, "Blocked X11"}}) {
            QFile file(path(QStringLiteral("home/.local/share/applications/%1.desktop").arg(id)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n")
                           .arg(QLatin1String(name))
                           .toUtf8());
        }
        ::setenv("XDG_DATA_HOME", path(QStringLiteral("home/.local/share")).toLocal8Bit(), 1);
        ::setenv(
            "XDG_DATA_DIRS",
            (path(QStringLiteral("prefix/share")) + QStringLiteral(":/usr/share")).toLocal8Bit(),
            1);

        // The extension as `cmake --install` puts it.
        ASSERT_TRUE(run(QStringLiteral("cmake"),
                        {QStringLiteral("--install"),
                         QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")),
                         QStringLiteral("--prefix"), path(QStringLiteral("prefix"))}));
        ASSERT_TRUE(QFile::exists(path(QStringLiteral(
            "prefix/share/gnome-shell/extensions/tolvin@tolvin.org/metadata.json"))));

        sessionAddress = startBus(sessionBus, {QStringLiteral("--session")});
        ASSERT_FALSE(sessionAddress.isEmpty());
        {
            QFile config(path(QStringLiteral("system.conf")));
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(
                QStringLiteral(
                    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration "
                    "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                    "<busconfig><type>system</type><listen>unix:path=%1</listen>"
                    "<policy context=\"default\"><allow send_destination=\"*\" "
                    "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                    "<allow own=\"*\"/></policy></busconfig>\n")
                    .arg(path(QStringLiteral("system_bus")))
                    .toUtf8());
        }
        systemAddress = startBus(
            systemBus, {QStringLiteral("--config-file=") + path(QStringLiteral("system.conf"))});
        ASSERT_FALSE(systemAddress.isEmpty());

        const bool enabled = GetParam();
        ASSERT_TRUE(run(QStringLiteral("gsettings"),
                        {QStringLiteral("set"), QStringLiteral("org.gnome.shell"),
                         QStringLiteral("enabled-extensions"),
                         enabled ? QStringLiteral("['tolvin@tolvin.org', 'tolvin-test@tolvin.org']")
                                 : QStringLiteral("['tolvin-test@tolvin.org']")}));

        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(sessionAddress, QStringLiteral("gnome-test")));
        ASSERT_TRUE(connection->isConnected());
        socket = QStringLiteral("tolvin-gs-%1").arg(::getpid());
        shell.setProcessEnvironment(environment());
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.setStandardOutputFile(path(QStringLiteral("shell.log")));
        shell.start(QStringLiteral("gnome-shell"),
                    {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                     QStringLiteral("--virtual-monitor"), QStringLiteral("1280x800"),
                     QStringLiteral("--wayland-display=") + socket});
        ASSERT_TRUE(shell.waitForStarted(10000));
        ASSERT_TRUE(waitUntil(
            [&] {
                return connection->interface()
                    ->isServiceRegistered(QStringLiteral("org.gnome.Shell"))
                    .value();
            },
            60000))
            << shellLog().toStdString();
        if (enabled) {
            ASSERT_TRUE(waitUntil([&] { return listWindows().has_value(); }, 30000))
                << shellLog().toStdString();
        }
        platform.appInfo.pid = static_cast<int>(::getpid());
    }

    void TearDown() override {
        blocker.reset();
        workspace.reset();
        for (auto& client : clients) {
            client->kill();
            client->waitForFinished(3000);
        }
        shell.terminate();
        if (!shell.waitForFinished(10000)) {
            shell.kill();
            shell.waitForFinished(3000);
        }
        connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("gnome-test"));
        for (auto* daemon : {&sessionBus, &systemBus}) {
            daemon->kill();
            daemon->waitForFinished(3000);
        }
    }

    QString shellLog() const {
        QFile log(path(QStringLiteral("shell.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    std::optional<QJsonArray> listWindows() {
        const auto reply = connection->call(
            QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                           QString::fromLatin1(GnomeShellWorkspace::kObjectPath),
                                           QString::fromLatin1(GnomeShellWorkspace::kInterface),
                                           QStringLiteral("ListWindows")),
            QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return std::nullopt;
        }
        return QJsonDocument::fromJson(reply.arguments().front().toString().toUtf8())
            .object()
            .value(QStringLiteral("windows"))
            .toArray();
    }

    // The window of `appId`: nothing before it is listed, else whether minimised.
    std::optional<bool> minimised(const QString& appId) {
        const auto windows = listWindows();
        if (!windows) {
            return std::nullopt;
        }
        for (const auto& w : *windows) {
            const auto o = w.toObject();
            if (ShellSignals::key(o) == appId) {
                return o.value(QStringLiteral("minimized")).toBool();
            }
        }
        return std::nullopt;
    }

    QString idOf(const QString& appId) {
        for (const auto& w : listWindows().value_or(QJsonArray())) {
            const auto o = w.toObject();
            if (ShellSignals::key(o) == appId) {
                return o.value(QStringLiteral("id")).toString();
            }
        }
        return {};
    }

    QProcess* startClient(const QString& appId) {
        auto env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        return start(env, {QStringLiteral("--app-id"), appId});
    }

    // An X11 client on the Shell's XWayland, whose display and key the Shell's
    // log and runtime folder tell.
    QProcess* startX11Client(const QString& wmClass) {
        const QRegularExpression displayLine(QStringLiteral("Using public X11 display (:[0-9]+)"));
        const auto match = displayLine.match(shellLog());
        const auto auth =
            QDir(path(QStringLiteral("runtime")))
                .entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
        if (!match.hasMatch() || auth.isEmpty()) {
            ADD_FAILURE() << "no XWayland display in the Shell's log";
            return nullptr;
        }
        auto env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), match.captured(1));
        env.insert(QStringLiteral("XAUTHORITY"), path(QStringLiteral("runtime/")) + auth.front());
        return start(env, {QStringLiteral("--class"), wmClass});
    }

    QProcess* start(const QProcessEnvironment& env, const QStringList& args) {
        auto client = std::make_unique<QProcess>();
        client->setProcessEnvironment(env);
        client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client->start(QStringLiteral(TOLVIN_WINDOW_CLIENT), args);
        EXPECT_TRUE(client->waitForStarted(10000));
        clients.push_back(std::move(client));
        return clients.back().get();
    }

    QTemporaryDir root;
    QProcess sessionBus, systemBus, shell;
    QString sessionAddress, systemAddress, socket;
    std::unique_ptr<QDBusConnection> connection;
    std::vector<std::unique_ptr<QProcess>> clients;
    tolvin::testing::TestPlatform platform;
    std::unique_ptr<GnomeShellWorkspace> workspace;
    std::unique_ptr<AppBlockerService> blocker;
};

// A Wayland session with the given bus.
struct WaylandSession : DBusSessionProbe {
    using DBusSessionProbe::DBusSessionProbe;
    bool isWaylandSession() const override { return true; }
};

TEST_P(GnomeShellTest, WithTheExtensionEnabledHidesBlockedWindowsElseSaysSo) {
    const auto choice = WorkspaceChoice::choose(WaylandSession(*connection));
    if (!GetParam()) {
        EXPECT_EQ(choice.realisation, WorkspaceRealisation::X11ClientsOnly);
        EXPECT_NE(choice.logLine.find("installed but not enabled"), std::string::npos)
            << choice.logLine;
        return;
    }
    EXPECT_EQ(choice.realisation, WorkspaceRealisation::GnomeShell);
    EXPECT_TRUE(choice.logLine.empty());

    startClient(kOther);
    startClient(kBlocked);
    startClient(kMinimisedBefore);
    ASSERT_NE(startX11Client(kX11), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return minimised(kOther) && minimised(kBlocked) && minimised(kMinimisedBefore) &&
               minimised(kX11);
    })) << shellLog().toStdString();
    // The user minimised this one before the session.
    const QString before = idOf(kMinimisedBefore);
    connection->call(
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                       QString::fromLatin1(GnomeShellWorkspace::kObjectPath),
                                       QString::fromLatin1(GnomeShellWorkspace::kInterface),
                                       QStringLiteral("Hide"))
            << before,
        QDBus::Block, 5000);
    ASSERT_TRUE(waitUntil([&] { return minimised(kMinimisedBefore).value_or(false); }));

    workspace = std::make_unique<GnomeShellWorkspace>(*connection, &platform.log,
                                                      path(QStringLiteral("runtime/marks")));
    ASSERT_TRUE(workspace->isConnected());
    platform.platform.workspace = workspace.get();
    blocker = std::make_unique<AppBlockerService>(platform.platform);

    ShellSignals heard;
    heard.clock.start();
    for (const auto& [name, slot] : {std::pair{"WindowCreated", SLOT(onCreated(QString))},
                                     std::pair{"WindowChanged", SLOT(onChanged(QString))}}) {
        connection->connect(QStringLiteral("org.gnome.Shell"),
                            QString::fromLatin1(GnomeShellWorkspace::kObjectPath),
                            QString::fromLatin1(GnomeShellWorkspace::kInterface),
                            QString::fromLatin1(name), &heard, slot);
    }
    blocker->blockApp("Blocked Native");
    blocker->blockApp("Blocked X11");
    EXPECT_TRUE(waitUntil([&] {
        return minimised(kBlocked).value_or(false) && minimised(kX11).value_or(false);
    })) << "running blocked clients, native and X11";

    // Brought to the front, each is hidden again.
    for (const QString& key : {kBlocked, kX11}) {
        ASSERT_TRUE(waitUntil([&] { return heard.minimisations[key] >= 1; }));
        const auto reply = connection->call(
            QDBusMessage::createMethodCall(
                QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/tolvin/TestActivator"),
                QStringLiteral("org.tolvin.TestActivator"), QStringLiteral("Activate"))
                << idOf(key),
            QDBus::Block, 5000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_TRUE(waitUntil([&] { return heard.minimisations[key] >= 2; }))
            << key.toStdString() << ", brought to the front, is hidden again";
    }

    startClient(kBlockedLater);
    // Waited for by the signals alone: asking the Shell meanwhile would delay it.
    ASSERT_TRUE(waitUntil([&] {
        return heard.created.contains(kBlockedLater) && heard.minimised.contains(kBlockedLater);
    })) << "a launched blocked client";
    EXPECT_TRUE(minimised(kBlockedLater).value_or(false));
    std::printf(
        "GNOME Shell: created -> minimised: %lld ms\n",
        static_cast<long long>(heard.minimised[kBlockedLater] - heard.created[kBlockedLater]));
    EXPECT_FALSE(minimised(kOther).value_or(true)) << "an unblocked client is untouched";

    blocker->unblockAll();
    EXPECT_TRUE(waitUntil([&] {
        return !minimised(kBlocked).value_or(true) && !minimised(kBlockedLater).value_or(true) &&
               !minimised(kX11).value_or(true);
    })) << "the session's end shows what was hidden";
    EXPECT_TRUE(minimised(kMinimisedBefore).value_or(false))
        << "the window the user minimised stays so";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("runtime/marks"))));
}

INSTANTIATE_TEST_SUITE_P(Extension, GnomeShellTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? std::string("Enabled") : std::string("Disabled");
                         });

} // namespace

#include "GnomeShellWorkspaceTests.moc"
