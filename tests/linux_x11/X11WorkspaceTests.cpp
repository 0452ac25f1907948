#include "Platform/Linux/X11/X11RunningApplication.h"
#include "Platform/Linux/X11/X11Workspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "X11TestSupport.h"
#include "XdgTree.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace tolvin {
namespace {

using testing::DisplayProbe;
using testing::TestClient;
using testing::waitUntil;

class X11WorkspaceTest : public testing::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        xdg.write(xdg.usr(), "alpha.desktop",
                  testing::XdgTree::app("Alpha App", "StartupWMClass=AlphaClass\n"));
    }

    void makeWorkspace(X11ClientModel::StartTimeReader startTime = {}) {
        workspace = std::make_unique<X11Workspace>(&platform.log, std::move(startTime));
        ASSERT_TRUE(workspace->isConnected());
        launchSub = workspace->observeDidLaunchApplication(
            [this](RunningApplicationPtr app) { launched.push_back(app); });
        activateSub = workspace->observeDidActivateApplication(
            [this](RunningApplicationPtr app) { activated.push_back(app); });
    }

    static RunningApplicationPtr findPid(const std::vector<RunningApplicationPtr>& apps, int pid) {
        for (const auto& app : apps) {
            if (app && app->processIdentifier() == pid) {
                return app;
            }
        }
        return nullptr;
    }
    RunningApplicationPtr running(int pid) const {
        return findPid(workspace->runningApplications(), pid);
    }
    RunningApplicationPtr waitLaunched(int pid) {
        waitUntil([&] { return findPid(launched, pid) != nullptr; });
        return findPid(launched, pid);
    }

    testing::TestPlatform platform;
    testing::XdgTree xdg;
    std::unique_ptr<X11Workspace> workspace;
    std::vector<RunningApplicationPtr> launched;
    std::vector<RunningApplicationPtr> activated;
    Subscription launchSub;
    Subscription activateSub;
};

TEST_F(X11WorkspaceTest, LaunchAndActivationAreAnnouncedAndFrontmostFollows) {
    makeWorkspace();
    TestClient alpha({"--class", "alpha,AlphaClass"});
    ASSERT_TRUE(alpha.started());
    const auto app = waitLaunched(alpha.pid());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->localizedName(), "Alpha App");
    EXPECT_EQ(app->bundleIdentifier(), "alpha");
    EXPECT_FALSE(app->isTerminated());
    ASSERT_TRUE(waitUntil([&] { return findPid(activated, alpha.pid()) != nullptr; }));
    ASSERT_TRUE(workspace->frontmostApplication());
    EXPECT_EQ(workspace->frontmostApplication()->identity(), app->identity());
    EXPECT_TRUE(app->isActive());

    TestClient beta({"--class", "beta,BetaClass"});
    ASSERT_TRUE(beta.started());
    const auto other = waitLaunched(beta.pid());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->localizedName(), "BetaClass"); // no entry: the class, no identifier
    EXPECT_EQ(other->bundleIdentifier(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return findPid(activated, beta.pid()) != nullptr; }));
    EXPECT_TRUE(other->isActive());
    EXPECT_FALSE(app->isActive());
    EXPECT_EQ(workspace->frontmostApplication()->processIdentifier(), beta.pid());
    // Two processes, two applications; the ones seen at start are not announced again.
    EXPECT_TRUE(running(alpha.pid()));
    EXPECT_TRUE(running(beta.pid()));
    EXPECT_EQ(std::count_if(launched.begin(), launched.end(),
                            [&](const auto& a) { return a->processIdentifier() == alpha.pid(); }),
              1);
}

TEST_F(X11WorkspaceTest, ClientsRunningBeforeTheWorkspaceAreListedWithoutAnnouncement) {
    TestClient alpha({"--class", "alpha,AlphaClass", "--windows", "2"});
    ASSERT_TRUE(alpha.started());
    DisplayProbe probe;
    // The workspace reads the client list, which openbox may update after the stacking.
    ASSERT_TRUE(waitUntil([&] {
        const auto s = probe.clientList();
        return std::all_of(alpha.windows().begin(), alpha.windows().end(),
                           [&](auto w) { return std::find(s.begin(), s.end(), w) != s.end(); });
    }));
    makeWorkspace();
    const auto app = running(alpha.pid());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->localizedName(), "Alpha App");
    QCoreApplication::processEvents();
    EXPECT_FALSE(findPid(launched, alpha.pid()));
}

TEST_F(X11WorkspaceTest, UnhideRestoresExactlyTheWindowsItHidAndGivesTheFocusBack) {
    makeWorkspace();
    // Window 0 starts iconic, as if the user had iconified it before the block.
    TestClient alpha({"--class", "alpha,AlphaClass", "--windows", "3", "--iconic-first"});
    ASSERT_TRUE(alpha.started());
    const auto app = waitLaunched(alpha.pid());
    ASSERT_TRUE(app);
    const auto& w = alpha.windows();
    DisplayProbe probe;
    // All three managed: windows of clients from earlier tests may still be listed.
    ASSERT_TRUE(waitUntil([&] {
        const auto s = probe.stacking();
        return probe.isIconic(w[0]) && std::all_of(w.begin(), w.end(), [&](auto id) {
                   return std::find(s.begin(), s.end(), id) != s.end();
               });
    }));
    EXPECT_TRUE(waitUntil([&] { return !app->isHidden(); }));

    TestClient beta({"--class", "beta,BetaClass"});
    ASSERT_TRUE(beta.started());
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == beta.windows()[0]; }));
    const auto stackingOf = [&] {
        std::vector<std::uint32_t> ours;
        for (auto id : probe.stacking()) {
            if (id == w[1] || id == w[2]) {
                ours.push_back(id);
            }
        }
        return ours;
    };
    const auto before = stackingOf();
    ASSERT_EQ(before.size(), 2u);

    EXPECT_TRUE(app->hide());
    ASSERT_TRUE(waitUntil([&] { return app->isHidden(); }));
    // openbox marks a window _NET_WM_STATE_HIDDEN a moment before its WM_STATE follows.
    EXPECT_TRUE(waitUntil([&] { return probe.isIconic(w[1]) && probe.isIconic(w[2]); }));

    EXPECT_TRUE(app->unhide());
    ASSERT_TRUE(waitUntil([&] { return !probe.isIconic(w[1]) && !probe.isIconic(w[2]); }));
    EXPECT_TRUE(waitUntil([&] { return !app->isHidden(); }));
    EXPECT_TRUE(probe.isIconic(w[0])) << "a window the user iconified stays iconified";
    // openbox restacks as it maps: the order settles after the states change.
    EXPECT_TRUE(waitUntil([&] { return stackingOf() == before; }));
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == beta.windows()[0]; }))
        << "the focus goes back to the window that had it";

    // A second unhide has nothing left to restore.
    probe.iconify(w[1]);
    ASSERT_TRUE(waitUntil([&] { return probe.isIconic(w[1]); }));
    EXPECT_TRUE(app->unhide());
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitUntil([&] { return !probe.isIconic(w[1]); }, 300));
}

TEST_F(X11WorkspaceTest, ALaterWorkspaceRestoresTheWindowsAnEarlierOneHid) {
    // Window 0 the user iconified; 1 and 2 a workspace hid that then went away
    // (a killed Tolvin); 2 the user shows again before the next one starts.
    TestClient alpha({"--class", "alpha,AlphaClass", "--windows", "3", "--iconic-first"});
    ASSERT_TRUE(alpha.started());
    const auto& w = alpha.windows();
    DisplayProbe probe;
    ASSERT_TRUE(waitUntil([&] {
        const auto s = probe.clientList();
        return probe.isIconic(w[0]) && std::all_of(w.begin(), w.end(), [&](auto id) {
                   return std::find(s.begin(), s.end(), id) != s.end();
               });
    }));
    const char* mark = X11ClientModel::kIconifiedMark;
    {
        X11Workspace earlier(&platform.log);
        const auto app = findPid(earlier.runningApplications(), alpha.pid());
        ASSERT_TRUE(app);
        EXPECT_TRUE(app->hide());
        ASSERT_TRUE(waitUntil([&] { return probe.isIconic(w[1]) && probe.isIconic(w[2]); }));
    }
    EXPECT_FALSE(probe.hasProperty(w[0], mark));
    EXPECT_TRUE(probe.hasProperty(w[1], mark));
    probe.restore(w[2]);
    ASSERT_TRUE(waitUntil([&] { return !probe.isIconic(w[2]); }));

    makeWorkspace();
    const auto app = running(alpha.pid());
    ASSERT_TRUE(app);
    // The workspace's removal of the mark is only flushed: the server may answer
    // the probe, another client, first.
    EXPECT_TRUE(waitUntil([&] { return !probe.hasProperty(w[2], mark); }))
        << "shown again, the window is the user's";
    probe.iconify(w[2]);
    ASSERT_TRUE(waitUntil([&] { return probe.isIconic(w[2]); }));

    EXPECT_TRUE(app->unhide());
    EXPECT_TRUE(waitUntil([&] { return !probe.isIconic(w[1]); }));
    EXPECT_FALSE(probe.hasProperty(w[1], mark));
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitUntil([&] { return !probe.isIconic(w[0]) || !probe.isIconic(w[2]); }, 300))
        << "the windows the user iconified stay iconified";
}

TEST_F(X11WorkspaceTest, ATerminatedClientIsReportedAndLeavesTheList) {
    makeWorkspace();
    TestClient killed({"--class", "alpha,AlphaClass"});
    TestClient closing({"--class", "beta,BetaClass"});
    ASSERT_TRUE(killed.started() && closing.started());
    const auto a = waitLaunched(killed.pid());
    const auto b = waitLaunched(closing.pid());
    ASSERT_TRUE(a && b);

    const int pid = killed.pid();
    killed.kill();
    EXPECT_TRUE(waitUntil([&] { return a->isTerminated() && !running(pid); }));
    EXPECT_FALSE(a->hide());
    EXPECT_FALSE(a->unhide());

    // A process that closed its last window is gone as an application.
    EXPECT_EQ(closing.command("close"), "closed");
    EXPECT_TRUE(waitUntil([&] { return b->isTerminated() && !running(closing.pid()); }));
}

TEST_F(X11WorkspaceTest, AReusedPidIsADifferentApplication) {
    std::map<int, std::uint64_t> forged;
    makeWorkspace([&](int pid) -> std::optional<std::uint64_t> {
        if (const auto it = forged.find(pid); it != forged.end()) {
            return it->second;
        }
        return X11ClientModel::procStartTime(pid);
    });
    TestClient client({"--class", "alpha,AlphaClass"});
    ASSERT_TRUE(client.started());
    forged[client.pid()] = 1000;
    ASSERT_TRUE(client.command("open").starts_with("opened"));
    const auto first = waitLaunched(client.pid());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->identity().startTime, 1000u);

    // The pid now names a process that started later: another application.
    forged[client.pid()] = 2000;
    EXPECT_TRUE(first->isTerminated());
    launched.clear();
    ASSERT_TRUE(client.command("open").starts_with("opened"));
    const auto second = waitLaunched(client.pid());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->identity().startTime, 2000u);
    EXPECT_FALSE(RunningApplicationEqual()(first, second));
    EXPECT_NE(RunningApplicationHash()(first), RunningApplicationHash()(second));
    EXPECT_FALSE(second->isTerminated());
}

TEST_F(X11WorkspaceTest, ThePidComesFromTheServerNotFromTheClientsClaim) {
    makeWorkspace();
    TestClient lying({"--class", "alpha,AlphaClass", "--pid", "1"});
    TestClient silent({"--class", "beta,BetaClass", "--pid", "none"});
    ASSERT_TRUE(lying.started() && silent.started());
    EXPECT_TRUE(waitLaunched(lying.pid()));
    EXPECT_TRUE(waitLaunched(silent.pid()));
    EXPECT_FALSE(running(1));
}

TEST_F(X11WorkspaceTest, JunkPropertiesAndVanishingWindowsDoNotHurt) {
    makeWorkspace();
    TestClient junk({"--junk", "--windows", "3", "--churn", "30"});
    ASSERT_TRUE(junk.started());
    const auto app = waitLaunched(junk.pid());
    ASSERT_TRUE(app);
    // WM_CLASS without its separator has no class, so no name.
    EXPECT_EQ(app->localizedName(), std::nullopt);
    const auto x11 = std::dynamic_pointer_cast<X11RunningApplication>(app);
    ASSERT_TRUE(x11);
    // The window manager may put its own icon in place of the broken one.
    if (const auto icon = x11->windowIcon(32)) {
        EXPECT_EQ(icon->pixels.size(), std::size_t(icon->width) * std::size_t(icon->height));
    }
    EXPECT_TRUE(app->hide());
    EXPECT_TRUE(waitUntil([&] { return app->isHidden(); }));
    EXPECT_TRUE(app->unhide());
    EXPECT_TRUE(waitUntil([&] { return !app->isHidden(); }));
    EXPECT_TRUE(workspace->isConnected());
}

TEST_F(X11WorkspaceTest, PanelAndDesktopWindowsAreNotPartOfTheApplication) {
    makeWorkspace();
    TestClient panel({"--class", "alpha,AlphaClass", "--windows", "2", "--last-type", "DOCK"});
    TestClient desktop({"--class", "beta,BetaClass", "--windows", "1", "--last-type", "DESKTOP"});
    ASSERT_TRUE(panel.started() && desktop.started());
    const auto app = waitLaunched(panel.pid());
    ASSERT_TRUE(app);
    DisplayProbe probe;
    const auto dock = panel.windows()[1];
    ASSERT_TRUE(waitUntil([&] {
        const auto s = probe.stacking();
        return std::find(s.begin(), s.end(), dock) != s.end();
    }));
    EXPECT_TRUE(app->hide());
    EXPECT_TRUE(waitUntil([&] { return app->isHidden(); }));
    EXPECT_TRUE(waitUntil([&] { return probe.isIconic(panel.windows()[0]); }));
    EXPECT_FALSE(probe.isIconic(dock));
    // A process with only a desktop window is no application.
    ASSERT_TRUE(waitUntil([&] {
        const auto s = probe.stacking();
        return std::find(s.begin(), s.end(), desktop.windows()[0]) != s.end();
    }));
    EXPECT_FALSE(waitUntil([&] { return running(desktop.pid()) != nullptr; }, 300));
}

TEST_F(X11WorkspaceTest, AWaylandSessionIsLoggedOnceEvenBeforeThePlatformIsInstalled) {
    // As in main: the workspace is made before the platform is installed.
    Platform::install(nullptr);
    testing::RecordingLog log;
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    X11Workspace first(&log);
    X11Workspace second(&log);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    Platform::install(&platform.platform);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].category, "AppBlocker");
    EXPECT_NE(log.errors[0].message.find("Wayland-native"), std::string::npos);
    EXPECT_TRUE(first.isConnected()); // XWayland clients can still be hidden
}

} // namespace
} // namespace tolvin
