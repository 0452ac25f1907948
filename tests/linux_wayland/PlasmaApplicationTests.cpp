// The real program in a Plasma Wayland session (a headless kwin_wayland with
// XWayland): a stored running session hides a native Wayland client, and after
// a kill the next process shows it again when the session ends.

#include "Platform/Linux/Core/FileDefaults.h"
#include "PrivateKWin.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>

using namespace tolvin;
using tolvin::testing::waitUntil;

namespace {

constexpr double kReferenceOffset = 978307200.0; // 1 January 2001
const QString kNative = QStringLiteral("org.tolvin.TestBlocked");

class PlasmaApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "tolvin_plasma_application_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override {
        kwin.writeEntry(kNative, QStringLiteral("Blocked Native"));
        const QString failure = kwin.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        for (const char* sub : {"config", "home"}) {
            QDir().mkpath(kwin.path(QString::fromLatin1(sub)));
        }
    }

    void TearDown() override {
        if (tolvin.state() != QProcess::NotRunning) {
            tolvin.kill();
            tolvin.waitForFinished(5000);
        }
    }

    void storeRunningSession(double elapsed, double remaining) {
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0 - kReferenceOffset;
        const QString json =
            QStringLiteral(R"({"id":"%1","goal":"Write","duration":%2,"startTime":%3,"endTime":%4,)"
                           R"("blockedApps":["Blocked Native"],"blockedWebsites":[],)"
                           R"("blockCategories":[],"isActive":true,"isPaused":false,)"
                           R"("totalPausedTime":0,"pauseCount":0})")
                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                .arg(elapsed + remaining, 0, 'f', 3)
                .arg(now - elapsed, 0, 'f', 3)
                .arg(now + remaining, 0, 'f', 3);
        const QByteArray bytes = json.toUtf8();
        const std::string file =
            FileDefaults::serialize({{"currentSession", Data(bytes.begin(), bytes.end())}});
        const QString folder = kwin.path(QStringLiteral("config/tolvin"));
        QDir().mkpath(folder);
        QFile out(folder + QStringLiteral("/defaults.json"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file.data(), static_cast<qint64>(file.size()));
    }

    void startTolvin() {
        auto env = kwin.environment();
        env.insert(QStringLiteral("DISPLAY"), kwin.display());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kwin.waylandSocket());
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), kwin.path(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), kwin.path(QStringLiteral("home")));
        tolvin.setProcessEnvironment(env);
        tolvin.setProcessChannelMode(QProcess::SeparateChannels);
        tolvin.start(QStringLiteral(TOLVIN_PROGRAM), {});
        ASSERT_TRUE(tolvin.waitForStarted(15000));
    }

    bool minimized() {
        const auto* s = kwin.seen(kNative);
        return s && s->minimized;
    }

    tolvin::testing::PrivateKWin kwin;
    QProcess tolvin;
};

TEST_F(PlasmaApplicationTest, HidesANativeClientAndAfterAKillShowsItWhenTheSessionEnds) {
    kwin.startClient(true, kNative);
    ASSERT_TRUE(waitUntil([&] { return kwin.seen(kNative) != nullptr; }));
    // The kill comes well before the end; the hidden record stays in the file.
    storeRunningSession(10, 15);
    startTolvin();
    ASSERT_TRUE(waitUntil([&] { return minimized(); }, 30000))
        << tolvin.readAllStandardError().toStdString();
    const QString log = QString::fromLocal8Bit(tolvin.readAllStandardError());
    EXPECT_FALSE(log.contains(QStringLiteral("Wayland-native"))) << log.toStdString();

    ::kill(static_cast<pid_t>(tolvin.processId()), SIGKILL);
    ASSERT_TRUE(tolvin.waitForFinished(15000));
    startTolvin();
    EXPECT_TRUE(waitUntil([&] { return !minimized(); }, 40000))
        << "the window hidden by the killed process comes back when the session ends\n"
        << tolvin.readAllStandardError().toStdString();
    EXPECT_EQ(tolvin.state(), QProcess::Running);
}

} // namespace
