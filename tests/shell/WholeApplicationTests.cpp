// The real program as a person meets it: started in an X session with a
// stored running session, a panel host (or none), a notification server and
// a blocked application.

#include "ProgramFixture.h"
#include "tests/bridge/ChromiumCommand.h"
#include "tests/bridge/LoopbackHttpServer.h"
#include "tests/linux_desktop/FakeNotificationServer.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QUuid>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// Our test Chromium's arguments as Qt strings.
QStringList chromiumArguments(const QString& profile) {
    QStringList args;
    for (const auto& arg : tolvin::testing::chromiumTestArguments(profile.toStdString())) {
        args << QString::fromStdString(arg);
    }
    return args;
}

constexpr const char* kBlockedClass = "TolvinBlocked";
constexpr double kReferenceOffset = 978307200.0; // 1 January 2001

class WholeApplicationTest : public ::testing::TestWithParam<bool>, protected ProgramFixture {
protected:
    WholeApplicationTest() : ProgramFixture(QStringLiteral(TOLVIN_PROGRAM)) {}

    void SetUp() override {
        if (!failure().empty()) {
            GTEST_SKIP() << failure();
        }
        hostBus = bus.connect(QStringLiteral("host-%1").arg(GetParam()));
        if (GetParam()) {
            watcher = std::make_unique<FakeWatcher>(hostBus);
            ASSERT_TRUE(watcher->start());
        }
        ASSERT_TRUE(hostBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                           &notifications, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(hostBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void TearDown() override {
        if (chromium.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(chromium.processId()), SIGKILL); // its whole group
            chromium.waitForFinished(3000);
        }
        tolvin.kill();
    }

    // A session started `elapsed` seconds ago with `remaining` seconds to go.
    void storeRunningSession(double elapsed, double remaining) {
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0 - kReferenceOffset;
        const QString json =
            QStringLiteral(R"({"id":"%1","goal":"Write","duration":%2,"startTime":%3,"endTime":%4,)"
                           R"("blockedApps":["%5"],"blockedWebsites":["blocked.example"],)"
                           R"("blockCategories":[],"isActive":true,"isPaused":false,)"
                           R"("totalPausedTime":0,"pauseCount":0})")
                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                .arg(elapsed + remaining, 0, 'f', 3)
                .arg(now - elapsed, 0, 'f', 3)
                .arg(now + remaining, 0, 'f', 3)
                .arg(QLatin1String(kBlockedClass));
        const QByteArray bytes = json.toUtf8();
        ASSERT_TRUE(tree.writeDefaults({{"currentSession", Data(bytes.begin(), bytes.end())}}));
    }

    void startTolvin(RunningProgram& program) { ASSERT_TRUE(program.start(tree.environment())); }

    xcb_window_t startBlockedClient() {
        return client
            .start(tree.environment(),
                   {QStringLiteral("--class"),
                    QStringLiteral("tolvin-blocked,") + QLatin1String(kBlockedClass)})
            .value_or(0);
    }

    QString itemService() const {
        return watcher && !watcher->registeredServices.isEmpty()
                   ? watcher->registeredServices.last()
                   : QString();
    }

    QVariant itemProperty(const QString& name) {
        auto call = QDBusMessage::createMethodCall(
            itemService(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << QStringLiteral("org.kde.StatusNotifierItem") << name;
        const auto reply = callAndWait(hostBus, call);
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    // The item shows a countdown: the label with a panel host, else the strip.
    bool itemShowsCountdown() {
        static const QRegularExpression clock(QStringLiteral(R"(^\d+:\d\d(:\d\d)?$)"));
        if (GetParam()) {
            return !itemService().isEmpty() &&
                   clock.match(itemProperty(QStringLiteral("XAyatanaLabel")).toString()).hasMatch();
        }
        for (auto w : probe.clientsOf(tolvin.pid())) {
            const QRect frame = probe.geometry(w);
            if (frame.height() == 24 && frame.width() > 40 && probe.isViewable(w)) {
                return true;
            }
        }
        return false;
    }

    std::optional<xcb_window_t> alertWindow() { return windows.blockAlert(); }

    void saveScreenshot(const QRect& area, const QString& name) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/shell/screenshots");
        QDir().mkpath(dir);
        probe.grab(area).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Chromium with our extension, its profile where the application registers
    // the native-messaging host, a blocked site served from loopback.
    void startChromium(const std::string& address) {
        const QString binary = QString::fromStdString(tolvin::testing::chromiumBinary());
        ASSERT_FALSE(binary.isEmpty()) << "chromium is not installed";
        const QString port = QString::number(http.port());
        QStringList args = chromiumArguments(chromiumProfile());
        args << QStringLiteral("--remote-debugging-port=0")
             << QStringLiteral("--host-resolver-rules=MAP blocked.example 127.0.0.1:") + port +
                    QStringLiteral(", MAP * ~NOTFOUND")
             << QStringLiteral("--load-extension=") + QStringLiteral(TOLVIN_EXTENSION_DIR)
             << QString::fromStdString(address);
        auto env = tree.environment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), tree.path(QStringLiteral("cache")));
        chromium.setProcessEnvironment(env);
        chromium.setStandardOutputFile(tree.path(QStringLiteral("chromium.log")));
        chromium.setStandardErrorFile(tree.path(QStringLiteral("chromium.log")));
        chromium.setChildProcessModifier([] { ::setsid(); });
        chromium.start(binary, args);
        ASSERT_TRUE(chromium.waitForStarted(15000));
    }

    QString chromiumProfile() const { return tree.path(QStringLiteral("config/chromium")); }

    // The page tabs' addresses, through the browser's debugging port.
    QStringList tabAddresses() {
        QFile portFile(chromiumProfile() + QStringLiteral("/DevToolsActivePort"));
        if (!portFile.open(QIODevice::ReadOnly)) {
            return {};
        }
        const int port = portFile.readLine().trimmed().toInt();
        const auto body = httpRequest(port, "GET", "/json/list");
        QStringList out;
        for (const auto& target :
             QJsonDocument::fromJson(QByteArray::fromStdString(body)).array()) {
            if (target.toObject().value(QStringLiteral("type")).toString() ==
                QLatin1String("page")) {
                out << target.toObject().value(QStringLiteral("url")).toString();
            }
        }
        return out;
    }

    // Our host, started by the browser for our extension.
    bool hostConnected() const {
        const QDir proc(QStringLiteral("/proc"));
        for (const auto& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (number && ::getpgid(pid) == static_cast<pid_t>(chromium.processId()) &&
                QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                    .symLinkTarget()
                    .endsWith(QStringLiteral("/tolvin-bridge-host"))) {
                return true;
            }
        }
        return false;
    }

    LoopbackHttpServer http;
    QProcess chromium;
    QDBusConnection hostBus{QString()};
    std::unique_ptr<FakeWatcher> watcher;
    FakeNotificationServer notifications;
    ClientProgram client{QStringLiteral(TOLVIN_X11_TEST_CLIENT)};
};

TEST_P(WholeApplicationTest, ARunningSessionBlocksAlertsReopensAndCompletes) {
    storeRunningSession(30, 9);
    startTolvin(tolvin);
    ASSERT_TRUE(waitUntil([&] { return itemShowsCountdown(); }, 15000))
        << "the item shows the countdown at once";

    const xcb_window_t window = startBlockedClient();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(window) == 3; }, 1000))
        << "the blocked client is hidden within a second";
    ASSERT_TRUE(waitUntil([&] { return alertWindow().has_value(); }, 15000)) << "the alert shows";
    pauseFor(300);
    const QRect alert = probe.geometry(*alertWindow());
    saveScreenshot(alert, GetParam() ? QStringLiteral("alert-with-panel-host")
                                     : QStringLiteral("alert-with-strip"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(alert.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(alert.center().y(), screen.center().y(), 1);

    // Starting it again opens the popover of the running one.
    RunningProgram second(QStringLiteral(TOLVIN_PROGRAM));
    startTolvin(second);
    ASSERT_TRUE(second.process().waitForFinished(15000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return windows.popover().has_value(); }, 15000))
        << "the popover opens";
    EXPECT_EQ(tolvin.process().state(), QProcess::Running);

    // Time up: the client comes back and the completion notification is sent.
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(window) == 1; }, 12000))
        << "the client is shown again when the session ends";
    EXPECT_TRUE(waitUntil([&] { return !notifications.received.empty(); }, 15000))
        << "the completion notification reaches the server";
    EXPECT_TRUE(waitUntil([&] { return !itemShowsCountdown(); }, 15000));
}

TEST_P(WholeApplicationTest, AKilledSessionComesBackWithItsBlocks) {
    storeRunningSession(10, 600);
    const xcb_window_t window = startBlockedClient();
    ASSERT_NE(window, 0u);
    startTolvin(tolvin);
    ASSERT_TRUE(waitUntil([&] { return probe.wmState(window) == 3; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return itemShowsCountdown(); }, 15000));

    ::kill(static_cast<pid_t>(tolvin.pid()), SIGKILL);
    ASSERT_TRUE(tolvin.process().waitForFinished(15000));
    probe.restore(window);
    ASSERT_TRUE(waitUntil([&] { return probe.wmState(window) == 1; }, 15000));
    if (watcher) {
        watcher->registeredServices.clear();
    }

    startTolvin(tolvin);
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(window) == 3; }, 15000))
        << "the restarted application hides the client again";
    EXPECT_TRUE(waitUntil([&] { return itemShowsCountdown(); }, 15000));
}

TEST_P(WholeApplicationTest, ABlockedSiteInChromiumGoesToAboutBlank) {
    QDir().mkpath(chromiumProfile()); // the browser of this user, where the host is registered
    storeRunningSession(10, 600);
    startTolvin(tolvin);
    ASSERT_TRUE(waitUntil([&] { return itemShowsCountdown(); }, 15000));
    startChromium("http://blocked.example/news");
    ASSERT_TRUE(waitUntil([&] { return hostConnected(); }, 60000))
        << "Chromium did not start our host";
    QElapsedTimer connected;
    connected.start();
    // One check interval (2 s) and the round trip through the browser.
    EXPECT_TRUE(waitUntil(
        [&] { return tabAddresses() == QStringList{QStringLiteral("about:blank")}; }, 2500))
        << tabAddresses().join(QLatin1Char(' ')).toStdString();
    std::printf("about:blank %lld ms after the host connected\n",
                static_cast<long long>(connected.elapsed()));
    EXPECT_TRUE(waitUntil([&] { return alertWindow().has_value(); }, 15000)) << "the alert shows";
}

TEST_P(WholeApplicationTest, AClientHiddenBeforeAKillIsShownWhenTheSessionEnds) {
    storeRunningSession(10, 20);
    const xcb_window_t window = startBlockedClient();
    ASSERT_NE(window, 0u);
    startTolvin(tolvin);
    ASSERT_TRUE(waitUntil([&] { return probe.wmState(window) == 3; }, 15000));

    ::kill(static_cast<pid_t>(tolvin.pid()), SIGKILL);
    ASSERT_TRUE(tolvin.process().waitForFinished(15000));
    startTolvin(tolvin);
    EXPECT_TRUE(waitUntil([&] { return itemShowsCountdown(); }, 15000));
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(window) == 1; }, 40000))
        << "the window hidden by the killed process comes back when the session ends";
    EXPECT_EQ(tolvin.process().state(), QProcess::Running);
}

// Debian's GNOME and Plasma sessions: Tolvin runs on XWayland and hides X11 clients.
TEST_P(WholeApplicationTest, AWaylandSessionStartsAndHidesX11Clients) {
    storeRunningSession(10, 600);
    const xcb_window_t window = startBlockedClient();
    ASSERT_NE(window, 0u);
    auto env = tree.environment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    ASSERT_TRUE(tolvin.start(env, QProcess::SeparateChannels));
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(window) == 3; }, 15000))
        << "the X11 client is hidden";
    EXPECT_TRUE(waitUntil([&] { return itemShowsCountdown(); }, 15000));
    ASSERT_EQ(tolvin.process().state(), QProcess::Running)
        << tolvin.process().readAllStandardError().toStdString();
    const QString log = QString::fromLocal8Bit(tolvin.process().readAllStandardError());
    EXPECT_EQ(log.count(QStringLiteral("Wayland-native")), 1) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PanelHost, WholeApplicationTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? std::string("WithWatcher")
                                               : std::string("WithoutWatcher");
                         });

} // namespace
