// The KWin workspace and the app blocker against a real kwin_wayland, headless,
// started here with a bus of its own, with native Wayland and XWayland clients.
// A probe script of the test's own watches the windows from inside KWin.

#include "Platform/Linux/Wayland/KWinWorkspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/AppBlockerService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tolvin;

namespace {

template <typename F> bool waitUntil(F&& done, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// What the probe script last said of each window, by app id or class.
class WindowProbe : public QObject {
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
    Q_SCRIPTABLE void state(const QString& json) {
        const auto o = QJsonDocument::fromJson(json.toUtf8()).object();
        const QString key = o.value(QStringLiteral("key")).toString();
        auto [it, fresh] = windows.try_emplace(key);
        auto& s = it->second;
        const bool minimized = o.value(QStringLiteral("minimized")).toBool();
        const double at = o.value(QStringLiteral("at")).toDouble();
        if (fresh) {
            s.addedAt = at;
        }
        if (minimized && !s.minimized) {
            if (s.minimizations++ == 0) {
                s.firstMinimized = at;
            }
        }
        s.minimized = minimized;
    }
};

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

class KWinWorkspaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "tolvin_kwin_workspace_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* sub : {"bin", "runtime", "data/applications"}) {
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        }
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        writeEntry("org.tolvin.TestBlocked", "Blocked Native");
        writeEntry("org.tolvin.TestOther", "Other Native");
        writeEntry("TolvinBlockedX11", "Blocked X11");
        ::setenv("XDG_DATA_HOME", path("data").toLocal8Bit().constData(), 1);

        bus.setProgram(QStringLiteral("dbus-daemon"));
        bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        bus.start();
        ASSERT_TRUE(bus.waitForStarted(10000));
        ASSERT_TRUE(waitUntil([&] { return bus.canReadLine(); }, 10000));
        busAddress = QString::fromUtf8(bus.readLine()).trimmed();
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("kwin-test")));
        ASSERT_TRUE(connection->isConnected());

        // The packaged binary's file capability fails where a container drops
        // it; a copy has none. KWin takes its own platform plugin only under
        // its own file name.
        const QString kwin = path("bin/kwin_wayland");
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin))
            << "kwin_wayland is not installed";
        const QString tellDisplay = path("bin/tell-display");
        {
            QFile script(tellDisplay);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$DISPLAY\" > \"$0.out\"\n");
        }
        QFile::setPermissions(tellDisplay, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        socket = QStringLiteral("tolvin-kwin-%1").arg(::getpid());
        compositor.setProcessEnvironment(environment());
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.setStandardOutputFile(path("kwin.log"));
        compositor.start(kwin, {QStringLiteral("--virtual"), QStringLiteral("--xwayland"),
                                QStringLiteral("--socket"), socket, QStringLiteral("--width"),
                                QStringLiteral("1280"), QStringLiteral("--height"),
                                QStringLiteral("800"), tellDisplay});
        ASSERT_TRUE(compositor.waitForStarted(10000));
        const bool up = waitUntil(
            [&] {
                QFile out(tellDisplay + QStringLiteral(".out"));
                if (out.open(QIODevice::ReadOnly)) {
                    display = QString::fromUtf8(out.readAll()).trimmed();
                }
                return !display.isEmpty() &&
                       connection->interface()
                           ->isServiceRegistered(QStringLiteral("org.kde.KWin"))
                           .value();
            },
            30000);
        ASSERT_TRUE(up) << kwinLog().toStdString();

        ASSERT_TRUE(connection->registerObject(QStringLiteral("/probe"), &probe,
                                               QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(
            runScript(QStringLiteral("const SERVICE = \"%1\";\n").arg(connection->baseService()) +
                          QString::fromLatin1(kProbeScript),
                      QStringLiteral("tolvin-test-probe")));
    }

    void TearDown() override {
        blocker.reset();
        workspace.reset();
        for (auto& client : clients) {
            client->kill();
            client->waitForFinished(3000);
        }
        compositor.terminate();
        if (!compositor.waitForFinished(5000)) {
            compositor.kill();
            compositor.waitForFinished(3000);
        }
        connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("kwin-test"));
        bus.kill();
        bus.waitForFinished(3000);
    }

    QString path(const char* sub) const { return root.filePath(QString::fromLatin1(sub)); }
    QString kwinLog() const {
        QFile log(path("kwin.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    void writeEntry(const QString& id, const QString& name) {
        QFile file(root.filePath(QStringLiteral("data/applications/%1.desktop").arg(id)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n")
                       .arg(name)
                       .toUtf8());
    }

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // Loads and starts a script under `plugin`; a plugin of that name goes first.
    bool runScript(const QString& text, const QString& plugin) {
        const QString file = root.filePath(plugin + QStringLiteral(".js"));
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

    QDBusMessage scripting(const QString& method, const QVariantList& args) {
        auto message = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
            QStringLiteral("org.kde.kwin.Scripting"), method);
        message.setArguments(args);
        return connection->call(message, QDBus::Block, 10000);
    }

    // Acts on the windows of `key` as the user would, from inside KWin.
    void userAct(const QString& key, const QString& action) {
        static int n = 0;
        runScript(QStringLiteral("for (const w of (workspace.windowList ? workspace.windowList() "
                                 ": workspace.clientList())) {\n"
                                 "  const key = String(w.desktopFileName || '') || "
                                 "String(w.resourceClass || '');\n"
                                 "  if (key === '%1') { %2 }\n}\n")
                      .arg(key, action),
                  QStringLiteral("tolvin-test-act-%1").arg(++n));
    }

    QProcess* startClient(bool wayland, const QString& appIdOrClass) {
        auto client = std::make_unique<QProcess>();
        auto env = environment();
        QStringList args;
        if (wayland) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
            args = {QStringLiteral("--app-id"), appIdOrClass};
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
            args = {QStringLiteral("--class"), appIdOrClass};
        }
        client->setProcessEnvironment(env);
        client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client->start(QStringLiteral(TOLVIN_WINDOW_CLIENT), args);
        EXPECT_TRUE(client->waitForStarted(10000));
        clients.push_back(std::move(client));
        return clients.back().get();
    }

    WindowProbe::State* seen(const QString& key) {
        const auto it = probe.windows.find(key);
        return it == probe.windows.end() ? nullptr : &it->second;
    }

    void makeBlocker() {
        workspace =
            std::make_unique<KWinWorkspace>(*connection, &platform.log, path("runtime/marks"));
        ASSERT_TRUE(workspace->waitUntilListed(10000)) << kwinLog().toStdString();
        platform.appInfo.pid = static_cast<int>(::getpid());
        platform.platform.workspace = workspace.get();
        blocker = std::make_unique<AppBlockerService>(platform.platform);
    }

    QTemporaryDir root;
    QProcess bus;
    QString busAddress;
    std::unique_ptr<QDBusConnection> connection;
    QProcess compositor;
    QString socket;
    QString display;
    WindowProbe probe;
    std::vector<std::unique_ptr<QProcess>> clients;
    tolvin::testing::TestPlatform platform;
    std::unique_ptr<KWinWorkspace> workspace;
    std::unique_ptr<AppBlockerService> blocker;
};

TEST_F(KWinWorkspaceTest, HidesBlockedWindowsAndRestoresExactlyThoseItHid) {
    const QString native = QStringLiteral("org.tolvin.TestBlocked");
    const QString other = QStringLiteral("org.tolvin.TestOther");
    const QString x11 = QStringLiteral("tolvinblockedx11"); // KWin lower-cases classes
    startClient(true, other);
    startClient(false, QStringLiteral("TolvinBlockedX11"));
    ASSERT_TRUE(waitUntil([&] { return seen(other) && seen(x11); })) << kwinLog().toStdString();

    makeBlocker();
    blocker->blockApp("Blocked X11");
    blocker->blockApp("Blocked Native");
    EXPECT_TRUE(waitUntil([&] { return seen(x11)->minimized; })) << "a running X11 client";

    startClient(true, native);
    ASSERT_TRUE(waitUntil([&] { return seen(native) && seen(native)->minimized; }))
        << "a launched native client";
    std::printf("created -> minimised: %.0f ms\n",
                seen(native)->firstMinimized - seen(native)->addedAt);

    userAct(native, QStringLiteral("workspace.activeClient !== undefined ? "
                                   "(workspace.activeClient = w) : (workspace.activeWindow = w);"));
    EXPECT_TRUE(waitUntil([&] {
        return seen(native)->minimizations >= 2 && seen(native)->minimized;
    })) << "activated, it is hidden again";

    EXPECT_FALSE(seen(other)->minimized);
    EXPECT_EQ(seen(other)->minimizations, 0) << "an unblocked client is untouched";

    blocker->unblockAll();
    EXPECT_TRUE(waitUntil([&] { return !seen(native)->minimized && !seen(x11)->minimized; }))
        << "the session's end shows what was hidden";
    EXPECT_FALSE(QFile::exists(path("runtime/marks")));

    workspace.reset();
    blocker.reset();
    const auto loaded = scripting(QStringLiteral("isScriptLoaded"),
                                  {QString::fromLatin1(KWinWorkspace::kPluginName)});
    ASSERT_FALSE(loaded.arguments().isEmpty());
    EXPECT_FALSE(loaded.arguments().front().toBool()) << "the script is unloaded";
}

} // namespace

#include "KWinWorkspaceTests.moc"
