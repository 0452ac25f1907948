#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeAudioFileReader.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/RecordingHaptics.h"
#include "Platform/Testing/RecordingNotifications.h"
#include "Platform/Testing/TestPlatform.h"
#include "TestSupport.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace tolvin;
using namespace tolvin::testing;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
const BlockCategory& builtIn(const std::string& id) {
    for (const auto& category : BlockCategory::builtIns()) {
        if (category.id == id) {
            return category;
        }
    }
    throw std::logic_error(id);
}

// Notes what the chime had done when the notification was added.
class OrderedNotifications : public RecordingNotifications {
public:
    std::function<void()> onAdd;
    void add(const NotificationRequest& request,
             std::function<void(std::optional<std::string>)> completion) override {
        if (onAdd) {
            onAdd();
        }
        RecordingNotifications::add(request, std::move(completion));
    }
};

class FocusManagerTest : public ::testing::Test {
protected:
    FocusManagerTest() {
        InterfaceSound::resetForTesting();
        tp.platform.workspace = &workspace;
        tp.platform.notifications = &notifications;
        tp.platform.haptics = &haptics;
        AppSettings::registerDefaults(tp.defaults);
    }
    ~FocusManagerTest() override {
        manager.reset();
        InterfaceSound::resetForTesting();
        if (!soundRoot.empty()) {
            fs::remove_all(soundRoot);
        }
    }

    FocusManager& make() {
        manager = std::make_unique<FocusManager>(tp.platform);
        return *manager;
    }
    void store(const char* key, const std::optional<Data>& data) { tp.defaults.set(key, *data); }
    std::optional<FocusSession> storedSession() const {
        const auto data = tp.defaults.dataForKey("currentSession");
        return data ? decodeSession(*data) : std::nullopt;
    }
    std::vector<FocusSession> storedHistory() const {
        return decodeSessions(*tp.defaults.dataForKey("sessionHistory")).value();
    }
    // The sound files and an engine, so that the chime can really be scheduled.
    void installSounds(bool withKeyDown, bool withChime) {
        char pattern[] = "/tmp/tolvin-model-sound-XXXXXX";
        soundRoot = ::mkdtemp(pattern);
        fs::create_directories(soundRoot + "/Sounds");
        tp.appInfo.resourceRoot = soundRoot;
        tp.platform.audioEngine = &engine;
        tp.platform.audioFiles = &files;
        auto add = [&](const std::string& name, AudioFormat format) {
            const std::string path = soundRoot + "/Sounds/" + name + ".wav";
            std::ofstream(path) << "RIFF";
            files.files[path] = FakeAudioFileReader::makeBuffer(format, 441);
        };
        if (withKeyDown) {
            add("key-down", AudioFormat{44100, 1});
        }
        if (withChime) {
            add("chime", AudioFormat{48000, 2});
        }
    }
    std::size_t scheduledBuffers() const {
        std::size_t count = 0;
        for (const auto& node : engine.nodes) {
            count += node->scheduled.size();
        }
        return count;
    }
    static FocusSession plan(double duration, std::vector<std::string> apps = {},
                             std::vector<BlockCategory> categories = {}) {
        return FocusSession::make("Write", duration, std::move(apps), {}, std::move(categories));
    }

    TestPlatform tp;
    FakeWorkspace workspace;
    OrderedNotifications notifications;
    RecordingHaptics haptics;
    FakeAudioEngine engine;
    FakeAudioFileReader files;
    std::string soundRoot;
    std::unique_ptr<FocusManager> manager;
};
} // namespace

TEST_F(FocusManagerTest, StartSetsTimesSavesAppliesBlocksAndStartsTheTick) {
    auto slack = workspace.launch("Slack");
    auto& m = make();
    const double t0 = tp.clock.now();
    bool announcedBeforeTheChange = false;
    auto early = m.observeWillChange([&] { announcedBeforeTheChange = !m.currentSession(); });
    m.startSession(plan(1500, {"Slack"}));
    early.reset();
    EXPECT_TRUE(announcedBeforeTheChange);
    ASSERT_TRUE(m.currentSession());
    EXPECT_EQ(m.currentSession()->startTime, t0);
    EXPECT_EQ(m.currentSession()->endTime, t0 + 1500);
    EXPECT_TRUE(m.currentSession()->isActive);
    EXPECT_EQ(storedSession()->id, m.currentSession()->id);
    EXPECT_TRUE(slack->hidden);
    EXPECT_EQ(haptics.performed.size(), 1u);
    EXPECT_EQ(haptics.performed[0].first, HapticPattern::LevelChange);
    EXPECT_EQ(haptics.performed[0].second, HapticPerformanceTime::Now);

    int announcements = 0;
    auto subscription = m.observeWillChange([&] { ++announcements; });
    tp.runLoop.advance(3);
    EXPECT_EQ(announcements, 3); // one plain refresh per tick
}

TEST_F(FocusManagerTest, HapticsFollowTheSetting) {
    tp.defaults.set("hapticsEnabled", false);
    auto& m = make();
    m.startSession(plan(1500));
    m.pauseSession();
    m.resumeSession();
    EXPECT_TRUE(haptics.performed.empty());
    tp.defaults.set("hapticsEnabled", true);
    m.pauseSession();
    EXPECT_EQ(haptics.performed.size(), 1u);
}

TEST_F(FocusManagerTest, AtMostTwoPauses) {
    auto& m = make();
    m.startSession(plan(1500));
    for (int i = 0; i < 2; ++i) {
        m.pauseSession();
        EXPECT_TRUE(m.currentSession()->isPaused);
        tp.runLoop.advance(10);
        m.resumeSession();
    }
    const auto before = tp.defaults.writeCount("currentSession");
    m.pauseSession();
    EXPECT_FALSE(m.currentSession()->isPaused);
    EXPECT_EQ(m.currentSession()->pauseCount, 2);
    EXPECT_EQ(tp.defaults.writeCount("currentSession"), before);
}

TEST_F(FocusManagerTest, PausesEndByHandOrAfter120Seconds) {
    auto& m = make();
    m.startSession(plan(1500));
    m.pauseSession();
    tp.runLoop.advance(45);
    m.resumeSession();
    EXPECT_DOUBLE_EQ(m.currentSession()->totalPausedTime, 45);

    m.pauseSession();
    tp.runLoop.advance(119.5);
    EXPECT_TRUE(m.currentSession()->isPaused);
    tp.runLoop.advance(0.5);
    EXPECT_FALSE(m.currentSession()->isPaused);
    EXPECT_DOUBLE_EQ(m.currentSession()->totalPausedTime, 165);
    EXPECT_FALSE(m.currentSession()->pausedAt);
    EXPECT_EQ(haptics.performed.size(), 5u); // start, 2 pauses, 2 resumes
}

TEST_F(FocusManagerTest, ARestoredOldPauseIsCreditedAt120Seconds) {
    FocusSession s = plan(1500);
    s.isActive = true;
    s.startTime = tp.clock.now() - 500;
    s.isPaused = true;
    s.pausedAt = tp.clock.now() - 200;
    s.pauseCount = 1;
    store("currentSession", encodeJson(s));
    auto& m = make();
    EXPECT_TRUE(m.currentSession()->isPaused);
    tp.runLoop.advance(1);
    EXPECT_FALSE(m.currentSession()->isPaused);
    EXPECT_DOUBLE_EQ(m.currentSession()->totalPausedTime, 120);
}

TEST_F(FocusManagerTest, AClockSetBackPastThePausesStartHoldsTheBlocksOffNoLongerThanAPause) {
    auto slack = workspace.launch("Slack");
    auto& m = make();
    m.startSession(plan(1500, {"Slack"}));
    tp.runLoop.advance(30);
    m.pauseSession();
    tp.runLoop.advance(10);
    EXPECT_FALSE(slack->hidden);

    // An hour back: the pause counts from the first tick that sees it.
    tp.clock.set(tp.clock.now() - 3600);
    tp.runLoop.advance(1);
    const double restarted = tp.clock.now();
    ASSERT_TRUE(m.currentSession()->isPaused);
    EXPECT_DOUBLE_EQ(*m.currentSession()->pausedAt, restarted);
    EXPECT_DOUBLE_EQ(*storedSession()->pausedAt, restarted);
    EXPECT_EQ(m.currentSession()->pauseRemainingSeconds(tp.clock.now()), 120);

    tp.runLoop.advance(119);
    EXPECT_TRUE(m.currentSession()->isPaused);
    EXPECT_FALSE(slack->hidden);
    tp.runLoop.advance(1);
    EXPECT_FALSE(m.currentSession()->isPaused);
    EXPECT_TRUE(slack->hidden);
    EXPECT_DOUBLE_EQ(m.currentSession()->totalPausedTime, 120);
    EXPECT_EQ(m.currentSession()->pauseCount, 1);
}

TEST_F(FocusManagerTest, ExtendingAPausedSessionKeepsItPaused) {
    auto& m = make();
    m.startSession(plan(1500));
    const double end = *m.currentSession()->endTime;
    m.pauseSession();
    const auto haptic = haptics.performed.size();
    m.extendSession(300);
    EXPECT_TRUE(m.currentSession()->isPaused);
    EXPECT_EQ(m.currentSession()->duration, 1800);
    EXPECT_EQ(m.currentSession()->endTime, end + 300);
    EXPECT_EQ(storedSession()->duration, 1800);
    EXPECT_EQ(haptics.performed.size(), haptic);
}

TEST_F(FocusManagerTest, WrongStateOperationsChangeNothing) {
    auto& m = make();
    m.pauseSession();
    m.resumeSession();
    m.extendSession(300);
    m.stopSession();
    m.startSession(plan(1500));
    m.resumeSession(); // running
    EXPECT_FALSE(m.currentSession()->isPaused);
    EXPECT_EQ(m.currentSession()->totalPausedTime, 0);
    EXPECT_TRUE(m.sessionHistory().empty());
    EXPECT_TRUE(haptics.performed.size() == 1u);
}

TEST_F(FocusManagerTest, StoppingEarlyAndCompletingFileTheirOutcomes) {
    auto& m = make();
    m.startSession(plan(1500));
    tp.runLoop.advance(900);
    m.stopSession();
    ASSERT_EQ(m.sessionHistory().size(), 1u);
    const auto& early = m.sessionHistory()[0];
    EXPECT_EQ(early.outcome, SessionOutcome::endedEarly);
    EXPECT_DOUBLE_EQ(*early.focusedTime, 900);
    EXPECT_FALSE(early.isActive);
    EXPECT_EQ(early.endTime, tp.clock.now());
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
    EXPECT_FALSE(tp.defaults.hasStoredValue("currentSession"));

    m.startSession(plan(60));
    tp.runLoop.advance(61);
    ASSERT_EQ(m.sessionHistory().size(), 2u);
    EXPECT_EQ(m.sessionHistory()[1].outcome, SessionOutcome::completed);
    EXPECT_DOUBLE_EQ(*m.sessionHistory()[1].focusedTime, 60);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
    EXPECT_EQ(storedHistory().size(), 2u);
    EXPECT_FALSE(m.currentSession());
}

TEST_F(FocusManagerTest, CompletionLiftsBlocksFilesAndClearsBeforeTheChimeAndTheNotification) {
    installSounds(true, true);
    auto steam = workspace.launch("Steam");
    auto& m = make();
    m.startSession(plan(60, {"Steam"}));
    EXPECT_TRUE(steam->hidden);
    bool checked = false;
    notifications.onAdd = [&] {
        checked = true;
        EXPECT_FALSE(steam->hidden);
        EXPECT_EQ(storedHistory().size(), 1u);
        EXPECT_FALSE(m.currentSession());
        EXPECT_FALSE(tp.defaults.hasStoredValue("currentSession"));
        EXPECT_EQ(scheduledBuffers(), 1u); // the chime came first
    };
    tp.runLoop.advance(60);
    EXPECT_TRUE(checked);
    ASSERT_EQ(notifications.added.size(), 1u);
}

TEST_F(FocusManagerTest, StoppingWhilePausedKeepsThePauseInTheRecord) {
    auto& m = make();
    m.startSession(plan(1500));
    tp.runLoop.advance(100);
    m.pauseSession();
    const double pausedAt = tp.clock.now();
    tp.clock.advance(300); // the application did not tick meanwhile
    m.stopSession();
    const auto& record = m.sessionHistory().at(0);
    EXPECT_TRUE(record.isPaused);
    EXPECT_EQ(record.pausedAt, pausedAt);
    EXPECT_DOUBLE_EQ(*record.focusedTime, 280); // only 120 s of the pause are held back
    EXPECT_EQ(record.pauseCount, 1);
}

TEST_F(FocusManagerTest, StartingWhileRunningReplacesWithoutHistoryAndAddsBlocks) {
    auto slack = workspace.launch("Slack");
    auto steam = workspace.launch("Steam");
    auto& m = make();
    m.startSession(plan(1500, {"Slack"}));
    m.startSession(plan(600, {"Steam"}));
    EXPECT_TRUE(m.sessionHistory().empty());
    EXPECT_EQ(m.currentSession()->duration, 600);
    EXPECT_TRUE(slack->hidden);
    EXPECT_TRUE(steam->hidden);
    m.pauseSession();
    EXPECT_FALSE(slack->hidden);
    EXPECT_FALSE(steam->hidden);
}

TEST_F(FocusManagerTest, BlocksAreTheResolvedItemsAndFollowPauses) {
    std::map<std::string, std::shared_ptr<FakeApplication>> apps;
    for (const char* name :
         {"Discord", "Epic Games", "Messages", "Slack", "Steam", "Telegram", "WhatsApp", "Notes"}) {
        apps[name] = workspace.launch(std::string(name));
    }
    auto& m = make();
    FocusSession s = plan(1500, {"Slack"}, {builtIn("Gaming"), builtIn("Messaging")});
    s.blockedWebsites = {"https://www.example.com/a", "example.com"};
    m.startSession(s);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 3u); // the tick, the app and the browser checks
    for (const auto& [name, app] : apps) {
        EXPECT_EQ(app->hidden, name != "Notes") << name;
        EXPECT_EQ(app->hideCount, name != "Notes" ? 1 : 0) << name;
    }
    m.pauseSession();
    EXPECT_FALSE(apps["Discord"]->hidden);
    EXPECT_EQ(workspace.observerCount(), 0u);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u); // the tick goes on during a pause
    m.resumeSession();
    EXPECT_TRUE(apps["Discord"]->hidden);
    EXPECT_EQ(apps["Discord"]->hideCount, 2);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 3u);
}

TEST_F(FocusManagerTest, NothingToBlockStartsNoWatching) {
    auto& m = make();
    m.startSession(plan(1500));
    EXPECT_EQ(workspace.observerCount(), 0u);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u);
    m.pauseSession();
    m.resumeSession();
    m.stopSession();
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
}

TEST_F(FocusManagerTest, CompletionNotificationText) {
    struct Case {
        const char* goal;
        double duration;
        double extension;
        const char* body;
    };
    const Case cases[] = {
        {"Write the report", 1500, 0, "Write the report \u2014 25m of focus."},
        {"", 1500, 300, "You focused for 30m."},
        {"Plan", 5400, 0, "Plan \u2014 1h 30m of focus."},
        {"Plan", 7200, 0, "Plan \u2014 2h of focus."},
        {"   ", 1500, 0, "    \u2014 25m of focus."},
    };
    auto& m = make();
    for (const auto& c : cases) {
        notifications.added.clear();
        FocusSession s = FocusSession::make(c.goal, c.duration);
        m.startSession(s);
        if (c.extension > 0) {
            m.extendSession(c.extension);
        }
        tp.runLoop.advance(c.duration + c.extension + 1);
        ASSERT_EQ(notifications.added.size(), 1u) << c.goal;
        const auto& request = notifications.added[0];
        EXPECT_EQ(request.title, "Focus session complete");
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.identifier, s.id.uuidString());
    }
}

TEST_F(FocusManagerTest, NotificationSoundFollowsWhetherTheChimeWasScheduled) {
    struct Case {
        const char* what;
        bool chimeSetting;
        bool keyDownFile;
        bool chimeFile;
        NotificationSound sound;
    };
    const Case cases[] = {
        {"chime plays", true, true, true, NotificationSound::None},
        {"chime file missing", true, true, false, NotificationSound::Default},
        // The chime loads but the engine takes its format from the key-down sound.
        {"engine can't start", true, false, true, NotificationSound::Default},
        {"chime off", false, true, true, NotificationSound::None},
    };
    std::deque<FakeAudioEngine> engines; // a stopped engine for each case
    for (const auto& c : cases) {
        InterfaceSound::resetForTesting();
        if (!soundRoot.empty()) {
            fs::remove_all(soundRoot);
        }
        files.files.clear();
        installSounds(c.keyDownFile, c.chimeFile);
        tp.platform.audioEngine = &engines.emplace_back();
        tp.defaults.set("sessionEndChimeEnabled", c.chimeSetting);
        notifications.added.clear();
        auto& m = make();
        m.startSession(plan(60));
        tp.runLoop.advance(60);
        ASSERT_EQ(notifications.added.size(), 1u) << c.what;
        EXPECT_EQ(notifications.added[0].sound, c.sound) << c.what;
    }
    manager.reset();
    InterfaceSound::resetForTesting(); // before the engines go
}

TEST_F(FocusManagerTest, PermissionAndDeliveryMessages) {
    struct Case {
        bool granted;
        std::optional<std::string> error;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {true, std::nullopt, {}},
        {false, std::nullopt, {"Notification permission denied"}},
        {false, "Not allowed", {"Notification permission error: Not allowed"}},
    };
    for (const auto& c : cases) {
        tp.log.printed.clear();
        notifications.authorizationRequests.clear();
        notifications.granted = c.granted;
        notifications.authorizationError = c.error;
        make();
        ASSERT_EQ(notifications.authorizationRequests.size(), 1u);
        EXPECT_TRUE(notifications.authorizationRequests[0].alert);
        EXPECT_TRUE(notifications.authorizationRequests[0].sound);
        EXPECT_EQ(tp.log.printed, c.printed);
    }
    tp.log.printed.clear();
    notifications.deliveryError = "Service unavailable";
    manager->startSession(plan(60));
    tp.runLoop.advance(60);
    EXPECT_EQ(
        tp.log.printed,
        std::vector<std::string>{"Failed to deliver completion notification: Service unavailable"});
}

TEST_F(FocusManagerTest, WithoutABundleIdentifierNoNotificationButStillTheChime) {
    installSounds(true, true);
    tp.appInfo.bundleId.reset();
    notifications.granted = false;
    auto& m = make();
    m.startSession(plan(60));
    tp.runLoop.advance(60);
    EXPECT_TRUE(notifications.authorizationRequests.empty());
    EXPECT_TRUE(notifications.added.empty());
    EXPECT_TRUE(tp.log.printed.empty());
    EXPECT_EQ(scheduledBuffers(), 1u);
    EXPECT_EQ(m.sessionHistory().size(), 1u);
}

TEST_F(FocusManagerTest, DestroyingTheManagerEndsItsTick) {
    make().startSession(plan(1500));
    tp.runLoop.advance(1);
    manager.reset();
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
    tp.runLoop.advance(5);
}

TEST_F(FocusManagerTest, AnyStoredPauseCountIsSafe) {
    FocusSession s = plan(1500);
    s.isActive = true;
    s.startTime = tp.clock.now();
    s.pauseCount = std::numeric_limits<std::int64_t>::min();
    store("currentSession", encodeJson(s));
    auto& m = make();
    m.pauseSession();
    EXPECT_TRUE(m.currentSession()->isPaused);
    EXPECT_EQ(m.currentSession()->pauseCount, std::numeric_limits<std::int64_t>::min() + 1);
}
