// The KWin workspace and the app blocker against a real kwin_wayland, headless,
// started here with a bus of its own, with native Wayland and XWayland clients.

#include "Platform/Linux/Wayland/KWinWorkspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "PrivateKWin.h"
#include "Tolvin/Services/AppBlockerService.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace tolvin;
using tolvin::testing::waitUntil;

namespace {

const QString kNative = QStringLiteral("org.tolvin.TestBlocked");
const QString kOther = QStringLiteral("org.tolvin.TestOther");
const QString kX11 = QStringLiteral("tolvinblockedx11"); // KWin lower-cases classes
const QString kX11Second = QStringLiteral("tolvinblockedx11b");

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
        kwin.writeEntry(kNative, QStringLiteral("Blocked Native"));
        kwin.writeEntry(kOther, QStringLiteral("Other Native"));
        // Two X11 programs of one display name.
        kwin.writeEntry(QStringLiteral("TolvinBlockedX11"), QStringLiteral("Blocked X11"));
        kwin.writeEntry(QStringLiteral("TolvinBlockedX11b"), QStringLiteral("Blocked X11"));
        const QString failure = kwin.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        platform.appInfo.pid = static_cast<int>(::getpid());
    }

    void TearDown() override {
        blocker.reset();
        workspace.reset();
    }

    void makeBlocker() {
        workspace = std::make_unique<KWinWorkspace>(kwin.bus(), &platform.log, marks());
        ASSERT_TRUE(workspace->waitUntilListed(10000)) << kwin.log().toStdString();
        platform.platform.workspace = workspace.get();
        blocker = std::make_unique<AppBlockerService>(platform.platform);
    }

    QString marks() const { return kwin.path(QStringLiteral("runtime/marks")); }
    bool minimized(const QString& key) {
        const auto* s = kwin.seen(key);
        return s && s->minimized;
    }
    bool shown(const QString& key) {
        const auto* s = kwin.seen(key);
        return s && !s->minimized;
    }

    tolvin::testing::PrivateKWin kwin;
    tolvin::testing::TestPlatform platform;
    std::unique_ptr<KWinWorkspace> workspace;
    std::unique_ptr<AppBlockerService> blocker;
};

TEST_F(KWinWorkspaceTest, HidesBlockedWindowsAndRestoresExactlyThoseItHid) {
    kwin.startClient(true, kOther);
    kwin.startClient(false, QStringLiteral("TolvinBlockedX11"));
    kwin.startClient(false, QStringLiteral("TolvinBlockedX11b"));
    ASSERT_TRUE(waitUntil([&] { return shown(kOther) && shown(kX11) && shown(kX11Second); }))
        << kwin.log().toStdString();
    kwin.userAct(kX11Second, QStringLiteral("w.minimized = true;"));
    ASSERT_TRUE(waitUntil([&] { return minimized(kX11Second); }));

    makeBlocker();
    blocker->blockApp("Blocked X11");
    blocker->blockApp("Blocked Native");
    EXPECT_TRUE(waitUntil([&] { return minimized(kX11); })) << "a running X11 client";

    kwin.startClient(true, kNative);
    ASSERT_TRUE(waitUntil([&] { return minimized(kNative); })) << "a launched native client";

    kwin.activate(kNative);
    EXPECT_TRUE(waitUntil([&] {
        return kwin.seen(kNative)->minimizations >= 2 && minimized(kNative);
    })) << "activated, it is hidden again";
    EXPECT_EQ(kwin.seen(kOther)->minimizations, 0) << "an unblocked client is untouched";
    EXPECT_TRUE(QFile::exists(marks()));

    blocker->unblockAll();
    EXPECT_TRUE(waitUntil([&] { return shown(kNative) && shown(kX11); }))
        << "the session's end shows what was hidden";
    EXPECT_TRUE(minimized(kX11Second)) << "the window the user minimised stays so";
    EXPECT_FALSE(QFile::exists(marks()));

    workspace.reset();
    blocker.reset();
    const auto loaded = kwin.scripting(QStringLiteral("isScriptLoaded"),
                                       {QString::fromLatin1(KWinWorkspace::kPluginName)});
    ASSERT_FALSE(loaded.arguments().isEmpty());
    EXPECT_FALSE(loaded.arguments().front().toBool()) << "the script is unloaded";
}

TEST_F(KWinWorkspaceTest, ALaterProcessRestoresWhatAnEarlierOneHid) {
    kwin.startClient(true, kNative);
    kwin.startClient(false, QStringLiteral("TolvinBlockedX11b"));
    ASSERT_TRUE(waitUntil([&] { return shown(kNative) && shown(kX11Second); }));
    kwin.userAct(kX11Second, QStringLiteral("w.minimized = true;"));
    ASSERT_TRUE(waitUntil([&] { return minimized(kX11Second); }));
    makeBlocker();
    blocker->blockApp("Blocked Native");
    blocker->blockApp("Blocked X11");
    ASSERT_TRUE(waitUntil([&] { return minimized(kNative); }));

    // The process ends with the session running; the next one lifts the blocks.
    blocker.reset();
    workspace.reset();
    makeBlocker();
    blocker->unblockAll();
    EXPECT_TRUE(waitUntil([&] { return shown(kNative); }));
    EXPECT_TRUE(minimized(kX11Second));
    EXPECT_FALSE(QFile::exists(marks()));
}

TEST_F(KWinWorkspaceTest, RefusesCallsFromOthersThanKWin) {
    makeBlocker();
    auto other = QDBusConnection::connectToBus(kwin.busAddress(), QStringLiteral("intruder"));
    ASSERT_TRUE(other.isConnected());
    auto call = QDBusMessage::createMethodCall(
        kwin.bus().baseService(), QString::fromLatin1(KWinWorkspace::kObjectPath),
        QStringLiteral("org.tolvin.KWinWorkspace"), QStringLiteral("windowAdded"));
    call.setArguments({QStringLiteral(R"({"id":"{x}","pid":1,"resourceClass":"x"})")});
    // Answered by this same thread: the call must not block it.
    const QDBusPendingCall pending = other.asyncCall(call, 10000);
    ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    const QDBusMessage reply = pending.reply();
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName().toStdString(), "org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_TRUE(workspace->runningApplications().empty() ||
                std::none_of(workspace->runningApplications().begin(),
                             workspace->runningApplications().end(),
                             [](const auto& app) { return app->processIdentifier() == 1; }));
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
}

} // namespace
