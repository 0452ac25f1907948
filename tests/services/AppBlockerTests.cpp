#include "Platform/Defaults.h"
#include "ServicesFixture.h"
#include "Tolvin/Services/AppBlockerService.h"

#include <nlohmann/json.hpp>

namespace tolvin::testing {
namespace {

using Alert = RecordingBlockAlerts::Alert;

class AppBlockerTest : public ServicesTest {
protected:
    std::vector<Alert> alertsAfterPending() {
        tp.runLoop.runPending();
        return alerts.shown;
    }
};

TEST_F(AppBlockerTest, RunningAppIsHiddenAtOnceAndAgainWhenItComesBack) {
    auto slack = workspace.launch("Slack", "com.tinyspeck.slackmacgap");
    AppBlockerService blocker(tp.platform);

    blocker.blockApp("Slack");
    EXPECT_TRUE(slack->hidden);
    EXPECT_TRUE(alertsAfterPending().empty());

    // The user shows it and brings it to the front.
    slack->unhide();
    workspace.activate(slack);
    EXPECT_TRUE(slack->hidden);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"application.activate ignoringOtherApps"});
    EXPECT_EQ(alertsAfterPending(), (std::vector<Alert>{{"Slack", BlockTarget::App}}));

    // Quit and launch again: the new instance is caught at launch.
    workspace.quit(slack);
    auto again = workspace.launch("Slack", "com.tinyspeck.slackmacgap");
    EXPECT_TRUE(again->hidden);
    EXPECT_EQ(alertsAfterPending().size(), 2u);
}

TEST_F(AppBlockerTest, AlertIsPostedNotShownInsideTheAnnouncement) {
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    workspace.launch("Slack");
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(tp.runLoop.pendingPostCount(), 1u);
    tp.runLoop.runPending();
    EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(AppBlockerTest, BothInstancesWithTheNameAreHidden) {
    auto first = workspace.launch("Terminal");
    auto second = workspace.launch("Terminal");
    auto other = workspace.launch("Notes");
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Terminal");
    EXPECT_TRUE(first->hidden);
    EXPECT_TRUE(second->hidden);
    EXPECT_FALSE(other->hidden);
}

TEST_F(AppBlockerTest, AlreadyHiddenAppIsNotHiddenTwiceButStillAnnounced) {
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    auto slack = workspace.launch("Slack", FakeWorkspace::LaunchOptions{.hidden = true});
    workspace.activate(slack);
    EXPECT_EQ(slack->hideCount, 0);
    EXPECT_EQ(alertsAfterPending().size(), 2u); // launch and activation
}

TEST_F(AppBlockerTest, FrontmostCheckEveryTwoSeconds) {
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    auto slack = workspace.launch("Slack");
    slack->unhide();
    tp.runLoop.runPending();
    alerts.shown.clear();
    workspace.bringToFrontSilently(slack);

    tp.runLoop.advance(1.9);
    EXPECT_FALSE(slack->hidden);
    tp.runLoop.advance(0.1);
    EXPECT_TRUE(slack->hidden);
    EXPECT_EQ(alerts.shown, (std::vector<Alert>{{"Slack", BlockTarget::App}}));
}

TEST_F(AppBlockerTest, WhoIsNeverHidden) {
    struct Case {
        const char* what;
        int pid;
        std::optional<std::string> bundleId;
        std::optional<std::string> ownBundleId;
        bool hidden;
    };
    const Case cases[] = {
        {"this process", 4242, "org.example.other", "org.tolvin.Tolvin", false},
        {"same bundle id as this app", 77, "org.tolvin.Tolvin", "org.tolvin.Tolvin", false},
        {"no bundle id", 77, std::nullopt, "org.tolvin.Tolvin", true},
        {"another bundle id", 77, "org.example.other", "org.tolvin.Tolvin", true},
        {"this app has no bundle id", 77, "org.tolvin.Tolvin", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorkspace ws;
        tp.platform.workspace = &ws;
        tp.appInfo.bundleId = c.ownBundleId;
        auto app = ws.launch("Blocked",
                             FakeWorkspace::LaunchOptions{.bundleId = c.bundleId, .pid = c.pid});
        AppBlockerService blocker(tp.platform);
        blocker.blockApp("Blocked");
        ws.activate(app);
        EXPECT_EQ(app->hidden, c.hidden);
    }
}

TEST_F(AppBlockerTest, AppWithoutNameIsIgnored) {
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    auto nameless = workspace.launch(std::nullopt);
    workspace.activate(nameless);
    workspace.announceEmptyActivation();
    tp.runLoop.advance(2);
    EXPECT_FALSE(nameless->hidden);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(AppBlockerTest, UnblockAllShowsOnlyWhatItHidAndStopsWatching) {
    auto slack = workspace.launch("Slack");
    auto mine = workspace.launch("Mail", FakeWorkspace::LaunchOptions{.hidden = true});
    auto gone = workspace.launch("Discord");
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    blocker.blockApp("Mail");
    blocker.blockApp("Discord");
    EXPECT_EQ(workspace.observerCount(), 2u);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u);
    workspace.quit(gone);

    blocker.unblockAll();
    EXPECT_FALSE(slack->hidden);
    EXPECT_TRUE(mine->hidden); // the user hid it before
    EXPECT_EQ(gone->unhideCount, 0);
    EXPECT_EQ(workspace.observerCount(), 0u);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);

    // Nothing is blocked any more.
    workspace.activate(slack);
    EXPECT_FALSE(slack->hidden);

    // A resume hides again, without an alert.
    blocker.blockApp("Slack");
    EXPECT_TRUE(slack->hidden);
    EXPECT_TRUE(alertsAfterPending().empty());
}

TEST_F(AppBlockerTest, FailedHideIsStillRememberedAndDestructionStopsWatching) {
    auto slack = workspace.launch("Slack");
    slack->hideFails = true;
    {
        AppBlockerService blocker(tp.platform);
        blocker.blockApp("Slack");
        EXPECT_EQ(slack->hideCount, 1);
        slack->hideFails = false;
        slack->hidden = true;
        blocker.unblockAll();
        EXPECT_FALSE(slack->hidden);
        blocker.blockApp("Other");
    }
    EXPECT_EQ(workspace.observerCount(), 0u);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
}

// An earlier process hid an application and quit with the session running;
// the restored session must show it again when it ends.
TEST_F(AppBlockerTest, AppsHiddenBeforeARestartAreShownWhenTheSessionEnds) {
    auto slack = workspace.launch("Slack");
    auto userHidden = workspace.launch("Notes", FakeWorkspace::LaunchOptions{.hidden = true});
    {
        AppBlockerService earlier(tp.platform);
        earlier.blockApp("Slack");
        earlier.blockApp("Notes");
    } // quit: nothing lifted
    ASSERT_TRUE(slack->hidden);

    // Another instance that reuses the process id is not the one we hid.
    auto stranger = workspace.launch(
        "Slack", FakeWorkspace::LaunchOptions{.pid = slack->processIdentifier(), .hidden = true});

    AppBlockerService later(tp.platform);
    later.blockApp("Slack");
    later.blockApp("Notes");
    later.unblockAll();
    EXPECT_FALSE(slack->hidden);
    EXPECT_TRUE(stranger->hidden);
    EXPECT_TRUE(userHidden->hidden);
    EXPECT_FALSE(tp.defaults.hasStoredValue(AppBlockerService::kHiddenAppsKey));
}

TEST_F(AppBlockerTest, LiftingBlocksFirstThingAfterARestartShowsWhatWasHidden) {
    auto slack = workspace.launch("Slack");
    AppBlockerService(tp.platform).blockApp("Slack");
    ASSERT_TRUE(slack->hidden);
    AppBlockerService(tp.platform).unblockAll();
    EXPECT_FALSE(slack->hidden);
}

TEST_F(AppBlockerTest, HiddenIdentitiesAreKeptInTheBlockersOwnKey) {
    auto slack = workspace.launch("Slack");
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    const auto stored = tp.defaults.stringForKey(AppBlockerService::kHiddenAppsKey);
    ASSERT_TRUE(stored);
    const auto json = nlohmann::json::parse(*stored);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["pid"], slack->processIdentifier());
    EXPECT_EQ(json[0]["startTime"], slack->identity().startTime);
}

TEST_F(AppBlockerTest, AHiddenAppIsStoredBeforeItIsHidden) {
    // Writes coalesced to the end of the turn, as in the application.
    MemoryDefaults defaults(&tp.runLoop);
    tp.platform.defaults = &defaults;
    auto slack = workspace.launch("Slack");
    bool storedFirst = false;
    slack->onHide = [&] {
        storedFirst = defaults.lastStored.contains(AppBlockerService::kHiddenAppsKey);
    };
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    EXPECT_TRUE(slack->hidden);
    EXPECT_TRUE(storedFirst) << "a kill right after hiding must find the record";
    tp.platform.defaults = &tp.defaults;
}

TEST_F(AppBlockerTest, UnreadableHiddenAppsKeyIsIgnored) {
    tp.defaults.set(AppBlockerService::kHiddenAppsKey, std::string("{not json"));
    auto slack = workspace.launch("Slack");
    AppBlockerService blocker(tp.platform);
    blocker.blockApp("Slack");
    blocker.unblockAll();
    EXPECT_FALSE(slack->hidden);
}

TEST_F(AppBlockerTest, InstalledApplications) {
    folders.add("/Applications", "Safari.app");
    folders.add("/Applications", "Utilities");
    folders.add("/Applications", "readme.txt");
    folders.add("/Applications", "Tolvin.app");
    folders.add("/Applications", "zed.app");
    folders.add("/Applications", "My.apple.app");
    folders.add("/Applications", "Zoom.app");
    folders.add("/home/user/Applications", "Safari.app");
    folders.add("/home/user/Applications", "Appointments.app");
    // "/System/Applications" can't be listed and is skipped.
    AppBlockerService blocker(tp.platform);
    EXPECT_EQ(
        blocker.getInstalledApplications(),
        (std::vector<std::string>{"Appointments", "My.apple", "Safari", "Safari", "Zoom", "zed"}));
    EXPECT_EQ(folders.listed, (std::vector<std::string>{"/Applications", "/System/Applications",
                                                        "/home/user/Applications"}));
}

// Composes e + combining acute only: enough to see that names meet in NFC.
class ComposingText : public SimpleTextServices {
public:
    std::string nfc(const std::string& text) const override {
        std::string out = text;
        for (std::size_t at; (at = out.find("e\xCC\x81")) != std::string::npos;) {
            out.replace(at, 3, "\xC3\xA9");
        }
        return out;
    }
};

TEST_F(AppBlockerTest, NamesMeetInComposedForm) {
    ComposingText text;
    tp.platform.text = &text;
    const std::string composed = "Caf\xC3\xA9";
    const std::string decomposed = "Cafe\xCC\x81";
    folders.add("/Applications", decomposed + ".app");
    folders.add("/Applications", "Cafe.app");
    auto app = workspace.launch(decomposed);
    AppBlockerService blocker(tp.platform);
    EXPECT_EQ(blocker.getInstalledApplications(), (std::vector<std::string>{"Cafe", composed}));
    blocker.blockApp(composed);
    EXPECT_TRUE(app->hidden);
}

} // namespace
} // namespace tolvin::testing
