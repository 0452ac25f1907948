// The real program's end of the bridge: what its socket refuses reaches the
// program's log (standard error beside the system log).

#include "FakeHost.h"
#include "tests/linux_desktop/PrivateBus.h"
#include "tests/linux_desktop/QtTestApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using nlohmann::json;

TEST(BridgeProgram, RefusedPeersAndOversizedFramesAreLogged) {
    tolvin::testing::qtApplication();
    TOLVIN_REQUIRE_COMPONENT(qEnvironmentVariableIsSet("DISPLAY"), "no X display");
    tolvin::testing::PrivateBus bus;
    TOLVIN_REQUIRE_COMPONENT(bus.started(), bus.failure().toStdString());
    QTemporaryDir root;
    for (const char* sub : {"config", "data", "runtime", "home"}) {
        QDir(root.path()).mkpath(QString::fromLatin1(sub));
    }
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    ::chmod(runtime.toLocal8Bit().constData(), 0700);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess tolvin;
    tolvin.setProcessEnvironment(env);
    tolvin.start(QStringLiteral(TOLVIN_PROGRAM), {});
    ASSERT_TRUE(tolvin.waitForStarted(15000));
    const std::string socket = runtime.toStdString() + "/tolvin/bridge.sock";
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return ::access(socket.c_str(), F_OK) == 0; }))
        << "the program did not listen for browsers";

    // A process that is not our host, claiming this test's process as its browser.
    tolvin::testing::FakeHost impostor(socket);
    impostor.hello(static_cast<int>(::getpid()));
    impostor.serve([](const json&) { return std::nullopt; });
    // A frame over the limit.
    tolvin::testing::FakeHost oversized(socket);
    const std::uint32_t length = htonl(2u << 20);
    oversized.sendRaw(std::string(reinterpret_cast<const char*>(&length), 4));
    oversized.serve([](const json&) { return std::nullopt; });
    EXPECT_TRUE(tolvin::testing::pumpUntil(
        [&] { return impostor.closedByPeer() && oversized.closedByPeer(); }));

    QString log;
    const QString refused = QStringLiteral("[BrowserBridge] Refused a browser connection from "
                                           "process %1: process %1 runs ")
                                .arg(::getpid());
    const QString over = QStringLiteral("[BrowserBridge] Closed a browser connection from process "
                                        "%1: a message of 2097152 bytes is over the limit")
                             .arg(::getpid());
    const bool both = tolvin::testing::pumpUntil([&] {
        log += QString::fromUtf8(tolvin.readAllStandardError());
        return log.contains(refused) && log.contains(over);
    });
    tolvin.terminate();
    if (!tolvin.waitForFinished(5000)) {
        tolvin.kill();
        tolvin.waitForFinished(5000);
    }
    EXPECT_TRUE(both) << log.toStdString();
    EXPECT_EQ(log.count(refused), 1) << log.toStdString();
}

} // namespace
