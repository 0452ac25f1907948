#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "TestSupport.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;
using nlohmann::json;

namespace {
class FocusStorageTest : public ::testing::Test {
protected:
    FocusStorageTest() {
        InterfaceSound::resetForTesting();
        tp.platform.workspace = &workspace;
        AppSettings::registerDefaults(tp.defaults);
    }
    ~FocusStorageTest() override {
        manager.reset();
        InterfaceSound::resetForTesting();
    }
    FocusManager& make() {
        manager.reset();
        manager = std::make_unique<FocusManager>(tp.platform);
        return *manager;
    }
    static FocusSession finished(const std::string& goal) {
        FocusSession s = FocusSession::make(goal, 1500);
        s.startTime = 819344160.0;
        s.outcome = SessionOutcome::completed;
        return s;
    }
    std::optional<Data> stored(const char* key) const { return tp.defaults.dataForKey(key); }

    TestPlatform tp;
    FakeWorkspace workspace;
    std::unique_ptr<FocusManager> manager;
};
} // namespace

TEST_F(FocusStorageTest, SavingAPresetOncePerSession) {
    const FocusSession s = finished("Deep work");
    tp.defaults.set("sessionHistory", *encodeJson(std::vector<FocusSession>{s}));
    auto& m = make();
    m.savePreset(s);
    m.savePreset(s);
    ASSERT_EQ(m.savedPresets().size(), 1u);
    EXPECT_TRUE(m.isSessionSaved(s));
    EXPECT_EQ(m.savedPresets()[0].name, "Deep work");
    EXPECT_EQ(decodePresets(*stored("savedPresets"))->size(), 1u);
    m.deletePreset(m.savedPresets()[0]);
    EXPECT_FALSE(m.isSessionSaved(s));
    m.savePreset(s);
    EXPECT_EQ(m.savedPresets().size(), 1u);
}

TEST_F(FocusStorageTest, DeletingAPresetRemovesItsTwins) {
    const Uuid source = Uuid::generate();
    FocusPreset a, b, c, loose, twinOfLoose;
    a.sourceSessionId = b.sourceSessionId = source;
    c.sourceSessionId = Uuid::generate();
    twinOfLoose.id = loose.id;
    tp.defaults.set("savedPresets",
                    *encodeJson(std::vector<FocusPreset>{a, c, b, loose, twinOfLoose}));
    auto& m = make();
    m.deletePreset(a);
    ASSERT_EQ(m.savedPresets().size(), 3u);
    EXPECT_EQ(m.savedPresets()[0].id, c.id);
    m.deletePreset(loose);
    ASSERT_EQ(m.savedPresets().size(), 1u);
    EXPECT_EQ(decodePresets(*stored("savedPresets"))->at(0).id, c.id);
}

TEST_F(FocusStorageTest, LoadingDropsBuiltInSitesFromPresetsOnce) {
    FocusPreset news;
    news.categoryIDs = {"News"};
    news.customWebsites = {"mine.org", "nytimes.com"};
    FocusPreset user;
    user.categoryIDs = {"C0FFEE00-0000-4000-8000-000000000000"};
    user.customWebsites = {"nytimes.com"};
    tp.defaults.set("savedPresets", *encodeJson(std::vector<FocusPreset>{news, user}));

    auto& m = make();
    EXPECT_EQ(m.savedPresets()[0].customWebsites, std::vector<std::string>{"mine.org"});
    EXPECT_EQ(m.savedPresets()[1].customWebsites, std::vector<std::string>{"nytimes.com"});
    EXPECT_EQ(tp.defaults.writeCount("savedPresets"), 2);
    make();
    EXPECT_EQ(tp.defaults.writeCount("savedPresets"), 2);

    tp.defaults.set("savedPresets", *encodeJson(std::vector<FocusPreset>{user}));
    make();
    EXPECT_EQ(tp.defaults.writeCount("savedPresets"), 3);
}

TEST_F(FocusStorageTest, HistoryOperationsAndALongHistory) {
    std::vector<FocusSession> history;
    for (int i = 0; i < 250; ++i) {
        history.push_back(finished("goal " + std::to_string(i)));
    }
    tp.defaults.set("sessionHistory", *encodeJson(history));
    auto& m = make();
    ASSERT_EQ(m.sessionHistory().size(), 250u);
    EXPECT_EQ(m.sessionHistory()[249].goal, "goal 249");

    m.savePreset(history[3]);
    m.deleteSession(history[3]);
    EXPECT_EQ(m.sessionHistory().size(), 249u);
    EXPECT_EQ(decodeSessions(*stored("sessionHistory"))->size(), 249u);
    EXPECT_EQ(m.savedPresets().size(), 1u);

    m.clearHistory();
    EXPECT_TRUE(m.sessionHistory().empty());
    EXPECT_EQ(parsed(*stored("sessionHistory")), json::array());
    EXPECT_EQ(m.savedPresets().size(), 1u);
}

TEST_F(FocusStorageTest, PresetCountCountsEachPresetOnce) {
    FocusPreset twice, once, none;
    twice.categoryIDs = {"Gaming", "Gaming"};
    once.categoryIDs = {"News", "Gaming"};
    tp.defaults.set("savedPresets", *encodeJson(std::vector<FocusPreset>{twice, once, none}));
    auto& m = make();
    EXPECT_EQ(m.presetCount("Gaming"), 2u);
    EXPECT_EQ(m.presetCount("News"), 1u);
    EXPECT_EQ(m.presetCount("gaming"), 0u);
}

TEST_F(FocusStorageTest, PresetNames) {
    auto& m = make();
    FocusSession s = FocusSession::make("  \n Deep work \t\n", 60);
    EXPECT_EQ(m.presetName(s), "Deep work");
    s.goal = "\u3000 ";
    EXPECT_EQ(m.presetName(s), "Saved Session");
    s.startTime = 819344160.0;
    EXPECT_EQ(m.presetName(s), "Session Dec 19, 2026 at 3:36 AM");
}

TEST_F(FocusStorageTest, RestoringTheCurrentSession) {
    auto slack = workspace.launch("Slack");
    FocusSession s = FocusSession::make("", 1500, {"Slack"});
    s.isActive = true;
    s.startTime = tp.clock.now() - 10;
    s.isPaused = true;
    s.pausedAt = tp.clock.now() - 5;
    tp.defaults.set("currentSession", *encodeJson(s));
    make();
    EXPECT_TRUE(manager->currentSession()->isPaused);
    EXPECT_FALSE(slack->hidden);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u);

    s.isPaused = false;
    s.pausedAt.reset();
    tp.defaults.set("currentSession", *encodeJson(s));
    make();
    EXPECT_TRUE(slack->hidden);

    s.isActive = false;
    tp.defaults.set("currentSession", *encodeJson(s));
    manager.reset();
    const auto timersBefore = tp.runLoop.activeTimerCount();
    make();
    EXPECT_TRUE(manager->currentSession());
    EXPECT_EQ(tp.runLoop.activeTimerCount(), timersBefore);
}

TEST_F(FocusStorageTest, ASessionThatRanOutWhileQuitCompletesAtTheFirstTick) {
    FocusSession s = FocusSession::make("", 60);
    s.isActive = true;
    s.startTime = tp.clock.now() - 600;
    tp.defaults.set("currentSession", *encodeJson(s));
    auto& m = make();
    tp.runLoop.advance(1);
    EXPECT_FALSE(m.currentSession());
    ASSERT_EQ(m.sessionHistory().size(), 1u);
    EXPECT_EQ(m.sessionHistory()[0].outcome, SessionOutcome::completed);
}

TEST_F(FocusStorageTest, StoppingOrCompletingASessionIsOneStoreOfTheStateAfterIt) {
    // Stores at the end of each run-loop turn, as the product's file does.
    MemoryDefaults turns(&tp.runLoop);
    tp.platform.defaults = &turns;
    auto slack = workspace.launch("Slack");
    auto& m = make();
    for (const bool byTheTick : {false, true}) {
        m.startSession(FocusSession::make("Write", 60, {"Slack"}));
        tp.runLoop.advance(10);
        ASSERT_TRUE(slack->hidden);
        const Uuid id = m.currentSession()->id;
        const int stores = turns.storeCount;
        if (byTheTick) {
            tp.runLoop.advance(50); // the last tick completes it, and its turn ends
        } else {
            m.stopSession();
            // Until the turn ends the store holds the state before the stop.
            ASSERT_TRUE(turns.lastStored.count("currentSession"));
            EXPECT_EQ(decodeSession(std::get<Data>(turns.lastStored.at("currentSession")))->id, id);
            tp.runLoop.runPending();
        }
        EXPECT_EQ(turns.storeCount, stores + 1) << byTheTick;
        EXPECT_FALSE(slack->hidden);
        EXPECT_FALSE(turns.lastStored.count("currentSession")) << byTheTick;
        const auto history = decodeSessions(std::get<Data>(turns.lastStored.at("sessionHistory")));
        ASSERT_TRUE(history);
        EXPECT_EQ(std::count_if(history->begin(), history->end(),
                                [&](const FocusSession& s) { return s.id == id; }),
                  1);
    }
    manager.reset();
}

TEST_F(FocusStorageTest, KeepingAnUnreadableValueAsideLogsWhetherItWasStored) {
    tp.clock.set(819344160.0);
    const Data unreadable = bytes("[{\"id\": 1}]");
    tp.defaults.set("sessionHistory", unreadable);
    auto& m = make();
    tp.defaults.failStores = true;
    m.startSession(FocusSession::make("", 60));
    m.stopSession();
    const std::string aside = "sessionHistory.unreadable-20261219T033600Z";
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_EQ(tp.log.errors[0].message,
              "Couldn't save the unreadable value of \"sessionHistory\" aside under \"" + aside +
                  "\"; the stored value stays as it was until a save succeeds");
    EXPECT_EQ(tp.defaults.lastStored.at("sessionHistory"), DefaultsValue(unreadable));

    // The copy waited in memory and goes with the next store that succeeds.
    tp.defaults.failStores = false;
    m.clearHistory();
    EXPECT_EQ(tp.defaults.lastStored.at(aside), DefaultsValue(unreadable));
    EXPECT_EQ(tp.log.errors.size(), 1u);
}

TEST_F(FocusStorageTest, AnUnreadableListLoadsEmptySilentlyAndIsKeptAsideBeforeItsNextSave) {
    tp.clock.set(819344160.0);
    json record = parsed(*encodeJson(finished("x")));
    record.erase("isPaused");
    const std::string unreadable = json::array({record}).dump();
    tp.defaults.set("sessionHistory", bytes(unreadable));
    tp.defaults.set("savedPresets", bytes("[{\"id\": 1}]"));
    auto& m = make();
    EXPECT_TRUE(m.sessionHistory().empty());
    EXPECT_TRUE(m.savedPresets().empty());
    EXPECT_TRUE(tp.log.printed.empty());
    EXPECT_TRUE(tp.log.errors.empty());
    EXPECT_EQ(tp.defaults.writeCount("sessionHistory"), 1);

    m.startSession(FocusSession::make("", 60));
    tp.runLoop.advance(60);
    ASSERT_EQ(m.sessionHistory().size(), 1u);
    const auto aside = tp.defaults.dataForKey("sessionHistory.unreadable-20261219T033700Z");
    ASSERT_TRUE(aside);
    EXPECT_EQ(text(*aside), unreadable);
    EXPECT_EQ(decodeSessions(*stored("sessionHistory"))->size(), 1u);
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_EQ(tp.log.errors[0].category, "FocusManager");

    m.savePreset(m.sessionHistory()[0]);
    EXPECT_EQ(text(*tp.defaults.dataForKey("savedPresets.unreadable-20261219T033700Z")),
              "[{\"id\": 1}]");
}
