#include "Platform/Testing/TestPlatform.h"
#include "TestSupport.h"
#include "Tolvin/Models/BlockingHelpers.h"
#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Models/UnreadableStoredValue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tolvin;
using namespace tolvin::testing;
using nlohmann::json;

namespace {
constexpr double kNow = 800000000.0;

const BlockCategory& builtIn(const std::string& id) {
    for (const auto& category : BlockCategory::builtIns()) {
        if (category.id == id) {
            return category;
        }
    }
    throw std::logic_error("no built-in " + id);
}

json fullSessionJson() {
    return json::parse(R"({
        "id": "0f8fad5b-d9cb-469f-a165-70867728950e", "goal": "Write", "duration": 1500,
        "startTime": 799999000.5, "endTime": 800000500.5,
        "blockedApps": ["Slack"], "blockedWebsites": ["example.com"],
        "blockCategories": ["Gaming", {"id": "X", "name": "Mine", "apps": [], "websites": ["a.io"]}],
        "isActive": true, "isPaused": true, "pausedAt": 799999900, "totalPausedTime": 12.25,
        "outcome": "endedEarly", "focusedTime": 400, "pauseCount": 1, "someday": {"new": 1}
    })");
}

std::optional<FocusSession> decode(const json& j) {
    return decodeSession(bytes(j.dump()));
}
} // namespace

TEST(SessionTimes, RemainingAndFocusedTimeFollowThePauseRule) {
    struct Case {
        const char* what;
        bool isActive;
        std::optional<double> start; // relative to now
        bool isPaused;
        std::optional<double> pausedAt;
        double totalPaused;
        double remaining;
        double focused;
    };
    const Case cases[] = {
        {"inactive reports its duration", false, -100, false, {}, 0, 1500, 100},
        {"running", true, -100, false, {}, 0, 1400, 100},
        {"finished pauses are not counted", true, -100, false, {}, 60, 1460, 40},
        {"a 30 s pause holds the countdown", true, -130, true, -30, 0, 1400, 100},
        {"only 120 s of a pause are held back", true, -300, true, -200, 0, 1320, 180},
        {"start in the future", true, 50, false, {}, 0, 1500, 0},
        {"beyond the duration", true, -2000, false, {}, 0, 0, 1500},
        {"never started", true, {}, false, {}, 0, 1500, 0},
        {"paused without a pause time counts on", true, -100, true, {}, 0, 1400, 100},
    };
    for (const auto& c : cases) {
        FocusSession s = FocusSession::make("", 1500);
        s.isActive = c.isActive;
        s.isPaused = c.isPaused;
        s.totalPausedTime = c.totalPaused;
        if (c.start) {
            s.startTime = kNow + *c.start;
        }
        if (c.pausedAt) {
            s.pausedAt = kNow + *c.pausedAt;
        }
        EXPECT_DOUBLE_EQ(s.remainingTime(kNow), c.remaining) << c.what;
        EXPECT_DOUBLE_EQ(s.elapsedFocusTime(kNow), c.focused) << c.what;
    }
}

TEST(SessionTimes, NonFiniteTimesGiveDefinedResults) {
    FocusSession s = FocusSession::make("", 1500);
    s.isActive = true;
    s.startTime = -std::numeric_limits<double>::infinity();
    s.totalPausedTime = std::numeric_limits<double>::infinity(); // elapsed is not a number
    EXPECT_EQ(s.remainingTime(kNow), 1500);
    EXPECT_EQ(s.elapsedFocusTime(kNow), 0);
    s.isPaused = true;
    s.pausedAt = std::nan("");
    EXPECT_EQ(s.pauseRemainingSeconds(kNow), 120);
}

TEST(SessionTimes, PauseRemainingSeconds) {
    const std::pair<std::optional<double>, std::int64_t> cases[] = {
        {std::nullopt, 120}, // running
        {0.0, 120},          {0.5, 120}, {119.2, 1},
        {120.0, 0},          {200.0, 0}, {-5.0, 120}, // clock set back
    };
    for (const auto& [age, expected] : cases) {
        FocusSession s = FocusSession::make("", 1500);
        s.isActive = true;
        if (age) {
            s.isPaused = true;
            s.pausedAt = kNow - *age;
        }
        EXPECT_EQ(s.pauseRemainingSeconds(kNow), expected) << (age ? *age : -1);
    }
}

TEST(SessionRecords, FreshRunStateAndConstructors) {
    const BlockCategory mine{"X", "Mine", {"Notes"}, {}};
    FocusSession s = FocusSession::make("Goal", 600, {"Slack"}, {"a.io"}, {mine});
    s.isActive = true;
    s.startTime = 1;
    s.pauseCount = 2;

    const FocusSession again = s.restarted("Again");
    EXPECT_NE(again.id, s.id);
    EXPECT_EQ(again.goal, "Again");
    EXPECT_EQ(again.duration, 600);
    EXPECT_EQ(again.blockCategories, s.blockCategories);
    EXPECT_FALSE(again.isActive);
    EXPECT_FALSE(again.startTime);
    EXPECT_EQ(again.pauseCount, 0);

    const FocusPreset preset = FocusPreset::from(s, "Deep work");
    EXPECT_EQ(preset.sourceSessionId, s.id);
    EXPECT_EQ(preset.categoryIDs, std::vector<std::string>{"X"});
    EXPECT_EQ(preset.customApps, s.blockedApps);
    EXPECT_EQ(preset.customWebsites, s.blockedWebsites);
}

TEST(SessionRecords, PresetResolvesCategoriesInTheListsOrderAndSkipsUnknownOnes) {
    FocusPreset preset;
    preset.duration = 900;
    preset.categoryIDs = {"Gaming", "deleted", "News"};
    const auto session = preset.session("g", BlockCategory::builtIns());
    ASSERT_EQ(session.blockCategories.size(), 2u);
    EXPECT_EQ(session.blockCategories[0].id, "News");
    EXPECT_EQ(session.blockCategories[1].id, "Gaming");
    EXPECT_EQ(preset.categoryIDs.size(), 3u);
    EXPECT_EQ(session.duration, 900);
    EXPECT_EQ(session.pauseCount, 0);
}

TEST(SessionRecords, DiffersFromDefaults) {
    TestPlatform platform;
    BlockCategory reordered = builtIn("Gaming");
    std::reverse(reordered.apps.begin(), reordered.apps.end());
    reordered.apps.push_back("Steam"); // repetitions don't count
    reordered.name = "Games";
    BlockCategory added = builtIn("Gaming");
    added.websites.push_back("chess.com");
    const std::pair<BlockCategory, bool> cases[] = {
        {BlockCategory{"C0FFEE00-0000-4000-8000-000000000000", "Mine", {"A"}, {}}, false},
        {reordered, false},
        {added, true},
    };
    for (const auto& [category, expected] : cases) {
        EXPECT_EQ(category.differsFromDefaults(), expected) << category.name;
    }
}

TEST(SessionJson, ReadsEveryFieldAndIgnoresUnknownKeys) {
    const auto s = decode(fullSessionJson());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id.uuidString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(s->startTime, 799999000.5);
    EXPECT_EQ(s->outcome, SessionOutcome::endedEarly);
    EXPECT_EQ(s->pauseCount, 1);
    ASSERT_EQ(s->blockCategories.size(), 2u);
    EXPECT_EQ(s->blockCategories[0], builtIn("Gaming"));
    EXPECT_EQ(s->blockCategories[1].websites, std::vector<std::string>{"a.io"});
}

TEST(SessionJson, RequiredAndOptionalKeys) {
    struct Case {
        const char* key;
        json value; // null: key removed
        bool reads;
    };
    const Case cases[] = {
        {"pauseCount", nullptr, true},
        {"outcome", nullptr, true},
        {"focusedTime", nullptr, true},
        {"pausedAt", nullptr, true},
        {"startTime", nullptr, true},
        {"endTime", nullptr, true},
        {"isPaused", nullptr, false},
        {"totalPausedTime", nullptr, false},
        {"id", nullptr, false},
        {"blockCategories", nullptr, false},
        {"outcome", "finished", false},
        {"isActive", 1, false},
        {"duration", "1500", false},
        {"goal", json::array(), false},
        {"startTime", "yesterday", false},
        {"pauseCount", 1.5, false},
        {"pauseCount", 2.0, true},
        {"id", "not-a-uuid", false},
        {"blockedApps", json{"A", 1}, false},
        {"blockCategories", json{json{{"id", "X"}, {"name", "X"}, {"apps", json::array()}}}, false},
    };
    for (const auto& c : cases) {
        json j = fullSessionJson();
        if (c.value.is_null()) {
            j.erase(c.key);
        } else {
            j[c.key] = c.value;
        }
        const auto s = decode(j);
        EXPECT_EQ(s.has_value(), c.reads) << c.key << " = " << c.value.dump();
        if (s && c.value.is_null()) {
            const json back = parsed(*encodeJson(*s));
            EXPECT_FALSE(back.contains(c.key)) << c.key;
        }
    }
    // null for an optional key leaves it absent; for a required one the record fails.
    json j = fullSessionJson();
    j["outcome"] = nullptr;
    ASSERT_TRUE(decode(j));
    EXPECT_FALSE(decode(j)->outcome);
    j["goal"] = nullptr;
    EXPECT_FALSE(decode(j));
}

TEST(SessionJson, NumbersBeyondADoublesRangeFailTheRecord) {
    // Such a number would read as an infinity: a session that never ends.
    const char* keys[] = {"duration",        "startTime",   "endTime",   "pausedAt",
                          "totalPausedTime", "focusedTime", "pauseCount"};
    for (const char* key : keys) {
        for (const char* number : {"1E500", "-1e400"}) {
            std::string text = fullSessionJson().dump();
            const std::string member = "\"" + std::string(key) + "\":";
            const auto at = text.find(member);
            ASSERT_NE(at, std::string::npos) << key;
            const auto end = text.find_first_of(",}", at);
            text.replace(at + member.size(), end - at - member.size(), number);
            EXPECT_FALSE(decodeSession(bytes(text))) << text;
            EXPECT_FALSE(decodeSessions(bytes("[" + text + "]"))) << text;
        }
    }
    const std::string preset = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"P",)"
                               R"("duration":1E500,"customApps":[],"customWebsites":[],)"
                               R"("blockCategories":[]})";
    EXPECT_FALSE(decodePresets(bytes("[" + preset + "]")));
    // Also where the reader only steps over a value it does not know.
    for (const char* unknown : {R"("later":1E500,)", R"("later":{"deep":[-1e400]},)"}) {
        std::string text = fullSessionJson().dump();
        text.insert(1, unknown);
        EXPECT_FALSE(decodeSession(bytes(text))) << text;
    }
    // Tiny numbers are only imprecise: they read as the nearest double.
    json j = fullSessionJson();
    std::string text = j.dump();
    text.replace(text.find("\"totalPausedTime\":12.25"), 22, "\"totalPausedTime\":1e-400");
    ASSERT_TRUE(decodeSession(bytes(text))) << text;
    EXPECT_EQ(decodeSession(bytes(text))->totalPausedTime, 0.0);
}

TEST(SessionJson, RoundTripKeepsValuesAndLeavesAbsentOptionalsOut) {
    const auto s = decode(fullSessionJson());
    ASSERT_TRUE(s);
    const json once = parsed(*encodeJson(*s));
    const json twice = parsed(*encodeJson(*decodeSession(*encodeJson(*s))));
    EXPECT_EQ(once, twice);
    EXPECT_EQ(once["id"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(once["blockCategories"][0]["apps"], json(builtIn("Gaming").apps));

    const FocusSession fresh = FocusSession::make("", 60);
    const json freshJson = parsed(*encodeJson(fresh));
    for (const char* absent : {"startTime", "endTime", "pausedAt", "outcome", "focusedTime"}) {
        EXPECT_FALSE(freshJson.contains(absent)) << absent;
    }
    EXPECT_EQ(freshJson["pauseCount"], 0);
}

TEST(SessionJson, ValuesJsonCannotHoldFailTheEncoding) {
    FocusSession s = FocusSession::make("", std::numeric_limits<double>::infinity());
    EXPECT_FALSE(encodeJson(s));
    s.duration = 60;
    s.goal = "bad \xFF byte";
    EXPECT_FALSE(encodeJson(s));
    s.goal = "quote \" and \n line \x01";
    const auto data = encodeJson(s);
    ASSERT_TRUE(data);
    EXPECT_EQ(decodeSession(*data)->goal, s.goal);
}

TEST(PresetJson, KeysAndIdentifiers) {
    FocusPreset preset;
    preset.name = "P";
    preset.duration = 1500;
    preset.categoryIDs = {"Gaming", "X"};
    const json j = parsed(*encodeJson(std::vector<FocusPreset>{preset}))[0];
    EXPECT_EQ(j["blockCategories"], json({"Gaming", "X"}));
    EXPECT_FALSE(j.contains("categoryIDs"));
    EXPECT_FALSE(j.contains("sourceSessionId"));
    const auto back = decodePresets(*encodeJson(std::vector<FocusPreset>{preset}));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].categoryIDs, preset.categoryIDs);
    EXPECT_EQ((*back)[0].id, preset.id);
}

TEST(CategoryJson, PlainTextAndObjectForms) {
    const auto list = decodeCategories(bytes(
        R"(["Gaming", "Work", {"id": "News", "name": "N", "apps": ["Mine"], "websites": []}])"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0], builtIn("Gaming"));
    EXPECT_EQ((*list)[0].apps.size(), 3u);
    EXPECT_EQ((*list)[0].websites.size(), 3u);
    EXPECT_EQ((*list)[1], (BlockCategory{"Work", "Work", {}, {}}));
    EXPECT_EQ((*list)[2].apps, std::vector<std::string>{"Mine"});
    const json written = parsed(*encodeJson(*list));
    EXPECT_EQ(written[1], json({{"id", "Work"},
                                {"name", "Work"},
                                {"apps", json::array()},
                                {"websites", json::array()}}));
    // One bad element fails the whole list.
    EXPECT_FALSE(decodeCategories(bytes(R"(["Gaming", {"id": "X"}])")));
    EXPECT_FALSE(decodeCategories(bytes(R"({"id": "X"})")));
}

TEST(BuiltInCategories, OrderAndShape) {
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Social Media", 7},  {"Shopping", 4}, {"News", 5},
        {"Entertainment", 5}, {"Gaming", 3},   {"Messaging", 4}};
    ASSERT_EQ(BlockCategory::builtIns().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& category = BlockCategory::builtIns()[i];
        EXPECT_EQ(category.id, expected[i].first);
        EXPECT_EQ(category.name, category.id);
        EXPECT_EQ(category.websites.size(), expected[i].second) << category.id;
    }
}

TEST(ResolvedItems, UnionWithoutRepetitionsInCodePointOrder) {
    TestPlatform platform;
    const auto apps = BlockingHelpers::resolvedItems(
        {"Slack"}, {builtIn("Gaming"), builtIn("Messaging")}, &BlockCategory::apps);
    EXPECT_EQ(apps, (std::vector<std::string>{"Discord", "Epic Games", "Messages", "Slack", "Steam",
                                              "Telegram", "WhatsApp"}));
    const auto cased =
        BlockingHelpers::resolvedItems({"slack", "eBay", "Slack", "Zed"}, {}, &BlockCategory::apps);
    EXPECT_EQ(cased, (std::vector<std::string>{"Slack", "Zed", "eBay", "slack"}));
    const auto sites = BlockingHelpers::resolvedItems({"https://www.twitch.tv"},
                                                      {builtIn("Gaming"), builtIn("Entertainment")},
                                                      &BlockCategory::websites);
    EXPECT_EQ(std::count(sites.begin(), sites.end(), "twitch.tv"), 1);
    EXPECT_EQ(std::count(sites.begin(), sites.end(), "https://www.twitch.tv"), 1);
}

TEST(ResolvedItems, CanonicallyEquivalentNamesAreOneItem) {
    TestPlatform platform;
    ComposingTextServices composing;
    platform.platform.text = &composing;
    const auto items =
        BlockingHelpers::resolvedItems({"Caf\xC3\xA9", "Cafe\xCC\x81"}, {}, &BlockCategory::apps);
    EXPECT_EQ(items, std::vector<std::string>{"Caf\xC3\xA9"});
}

TEST(UnreadableStoredValue, DatedKey) {
    EXPECT_EQ(UnreadableStoredValue::datedKey("sessionHistory", 819344160.0),
              "sessionHistory.unreadable-20261219T033600Z");
}

TEST(Uuid, ParseAndText) {
    const auto upper = Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const auto lower = Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(lower->uuidString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    for (const char* bad :
         {"", "0F8FAD5B-D9CB-469F-A165-70867728950", "0F8FAD5BxD9CB-469F-A165-70867728950E",
          "0G8FAD5B-D9CB-469F-A165-70867728950E", "{0F8FAD5B-D9CB-469F-A165-708677289}"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
    const Uuid a = Uuid::generate();
    EXPECT_NE(a, Uuid::generate());
    EXPECT_EQ(a.uuidString()[14], '4');
    EXPECT_EQ(Uuid::parse(a.uuidString()), a);
}

TEST(StoredJsonText, StrictGrammarAndEscapes) {
    auto nested = [](int depth) {
        return R"([{"id":"X","name":"X","apps":[],"websites":[],"more":)" +
               std::string(depth, '[') + std::string(depth, ']') + "}]";
    };
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {R"(["caf\u00e9"])", "caf\xC3\xA9"},
        {R"(["\ud83d\ude00 \"q\" \\ \/ \b\f\n\r\t"])", "\xF0\x9F\x98\x80 \"q\" \\ / \b\f\n\r\t"},
        {" [ \"Work\" ] \n", "Work"},
        {R"(["Work",])", std::nullopt},  // trailing comma
        {R"(["\ud83d"])", std::nullopt}, // lone surrogate
        {R"(["\x"])", std::nullopt},     // unknown escape
        {"[\"a\tb\"]", std::nullopt},    // raw control character
        {"[\"\xC3\"]", std::nullopt},    // not UTF-8
        {std::string("[\"a\"]\0", 6), std::nullopt},
        {R"(["a"] ["b"])", std::nullopt},
        {R"([{"id":"X","name":"X","apps":[],"websites":[],"more":[{"deep":[01]}]}])",
         std::nullopt},              // leading zero, even in an ignored value
        {nested(200), std::nullopt}, // too deep
        {nested(100), "X"},
    };
    for (const auto& [input, name] : cases) {
        const auto list = decodeCategories(bytes(input));
        EXPECT_EQ(list.has_value(), name.has_value()) << input;
        if (list && name) {
            ASSERT_EQ(list->size(), 1u);
            EXPECT_EQ((*list)[0].name, *name);
        }
    }
    // Unknown members are skipped whatever they hold.
    EXPECT_TRUE(decodeCategories(bytes(
        R"([{"id":"X","more":{"a":[1,-2.5e3,true,null,"s"]},"name":"X","apps":[],"websites":[]}])")));
}
