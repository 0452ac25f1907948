#include "FocusSession.h"

#include "JsonReader.h"
#include "Platform/JsonWriter.h"
#include "Platform/Platform.h"
#include "Platform/TextServices.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tolvin {

const char* outcomeText(SessionOutcome outcome) {
    return outcome == SessionOutcome::completed ? "completed" : "endedEarly";
}

std::optional<SessionOutcome> outcomeFromText(const std::string& text) {
    if (text == "completed") {
        return SessionOutcome::completed;
    }
    if (text == "endedEarly") {
        return SessionOutcome::endedEarly;
    }
    return std::nullopt;
}

// BlockCategory

const std::vector<BlockCategory>& BlockCategory::builtIns() {
    static const std::vector<BlockCategory> categories = {
        {"Social Media",
         "Social Media",
         {"Twitter", "Facebook", "Instagram", "TikTok", "LinkedIn", "Reddit"},
         {"twitter.com", "x.com", "facebook.com", "instagram.com", "tiktok.com", "linkedin.com",
          "reddit.com"}},
        {"Shopping",
         "Shopping",
         {"Amazon", "eBay", "Etsy"},
         {"amazon.com", "ebay.com", "etsy.com", "aliexpress.com"}},
        {"News",
         "News",
         {"News", "Reeder", "NetNewsWire"},
         {"nytimes.com", "cnn.com", "bbc.com", "theguardian.com", "washingtonpost.com"}},
        {"Entertainment",
         "Entertainment",
         {"YouTube", "Netflix", "Spotify", "Apple TV"},
         {"youtube.com", "netflix.com", "spotify.com", "hulu.com", "twitch.tv"}},
        {"Gaming",
         "Gaming",
         {"Steam", "Discord", "Epic Games"},
         {"steampowered.com", "epicgames.com", "twitch.tv"}},
        {"Messaging",
         "Messaging",
         {"Slack", "Discord", "WhatsApp", "Telegram", "Messages"},
         {"slack.com", "discord.com", "web.whatsapp.com", "web.telegram.org"}},
    };
    return categories;
}

std::optional<BlockCategory> BlockCategory::defaults() const {
    for (const auto& builtIn : builtIns()) {
        if (builtIn.id == id) {
            return builtIn;
        }
    }
    return std::nullopt;
}

namespace {
std::set<std::string> nfcSet(const std::vector<std::string>& texts) {
    const TextServices* text = Platform::current().text;
    std::set<std::string> set;
    for (const auto& item : texts) {
        set.insert(text ? text->nfc(item) : item);
    }
    return set;
}
} // namespace

bool BlockCategory::differsFromDefaults() const {
    const auto builtIn = defaults();
    if (!builtIn) {
        return false;
    }
    return nfcSet(apps) != nfcSet(builtIn->apps) || nfcSet(websites) != nfcSet(builtIn->websites);
}

// FocusSession

FocusSession FocusSession::make(std::string goal, double duration,
                                std::vector<std::string> blockedApps,
                                std::vector<std::string> blockedWebsites,
                                std::vector<BlockCategory> blockCategories) {
    FocusSession session;
    session.goal = std::move(goal);
    session.duration = duration;
    session.blockedApps = std::move(blockedApps);
    session.blockedWebsites = std::move(blockedWebsites);
    session.blockCategories = std::move(blockCategories);
    return session;
}

double FocusSession::effectiveNow(double now) const {
    if (isPaused && pausedAt) {
        return std::max(*pausedAt, now - kMaximumPause);
    }
    return now;
}

namespace {
// Raised to 0 (also when not a number), then lowered to the duration.
double clampedElapsed(double elapsed, double duration) {
    if (!(elapsed > 0)) {
        elapsed = 0;
    }
    if (elapsed > duration) {
        elapsed = duration;
    }
    return elapsed;
}
} // namespace

double FocusSession::remainingTime(double now) const {
    if (!isActive || !startTime) {
        return duration;
    }
    const double elapsed = effectiveNow(now) - *startTime - totalPausedTime;
    return duration - clampedElapsed(elapsed, duration);
}

double FocusSession::elapsedFocusTime(double now) const {
    if (!startTime) {
        return 0;
    }
    return clampedElapsed(effectiveNow(now) - *startTime - totalPausedTime, duration);
}

std::int64_t FocusSession::pauseRemainingSeconds(double now) const {
    if (!isPaused || !pausedAt) {
        return 120;
    }
    const double t = now - *pausedAt;
    if (!(t >= 0)) {
        return 120;
    }
    if (t >= kMaximumPause) {
        return 0;
    }
    return static_cast<std::int64_t>(std::ceil(kMaximumPause - t));
}

FocusSession FocusSession::restarted(const std::string& newGoal) const {
    return make(newGoal, duration, blockedApps, blockedWebsites, blockCategories);
}

// FocusPreset

FocusPreset FocusPreset::from(const FocusSession& session, const std::string& name) {
    FocusPreset preset;
    preset.sourceSessionId = session.id;
    preset.name = name;
    preset.duration = session.duration;
    for (const auto& category : session.blockCategories) {
        preset.categoryIDs.push_back(category.id);
    }
    preset.customApps = session.blockedApps;
    preset.customWebsites = session.blockedWebsites;
    return preset;
}

std::vector<BlockCategory>
FocusPreset::categories(const std::vector<BlockCategory>& categories) const {
    std::vector<BlockCategory> chosen;
    for (const auto& category : categories) {
        if (std::find(categoryIDs.begin(), categoryIDs.end(), category.id) != categoryIDs.end()) {
            chosen.push_back(category);
        }
    }
    return chosen;
}

FocusSession FocusPreset::session(const std::string& goal,
                                  const std::vector<BlockCategory>& categories) const {
    return FocusSession::make(goal, duration, customApps, customWebsites,
                              this->categories(categories));
}

// Stored form

namespace {
using Reader = JsonReader;
using Writer = JsonWriter;

void write(Writer& out, const BlockCategory& category) {
    out.beginObject();
    out.key("id").string(category.id);
    out.key("name").string(category.name);
    out.key("apps").strings(category.apps);
    out.key("websites").strings(category.websites);
    out.endObject();
}

void write(Writer& out, const FocusSession& s) {
    out.beginObject();
    out.key("id").string(s.id.uuidString());
    out.key("goal").string(s.goal);
    out.key("duration").number(s.duration);
    if (s.startTime) {
        out.key("startTime").number(*s.startTime);
    }
    if (s.endTime) {
        out.key("endTime").number(*s.endTime);
    }
    out.key("blockedApps").strings(s.blockedApps);
    out.key("blockedWebsites").strings(s.blockedWebsites);
    out.key("blockCategories").beginArray();
    for (const auto& category : s.blockCategories) {
        out.element();
        write(out, category);
    }
    out.endArray();
    out.key("isActive").boolean(s.isActive);
    out.key("isPaused").boolean(s.isPaused);
    if (s.pausedAt) {
        out.key("pausedAt").number(*s.pausedAt);
    }
    out.key("totalPausedTime").number(s.totalPausedTime);
    if (s.outcome) {
        out.key("outcome").string(outcomeText(*s.outcome));
    }
    if (s.focusedTime) {
        out.key("focusedTime").number(*s.focusedTime);
    }
    if (s.pauseCount) {
        out.key("pauseCount").integer(*s.pauseCount);
    }
    out.endObject();
}

void write(Writer& out, const FocusPreset& p) {
    out.beginObject();
    out.key("id").string(p.id.uuidString());
    if (p.sourceSessionId) {
        out.key("sourceSessionId").string(p.sourceSessionId->uuidString());
    }
    out.key("name").string(p.name);
    out.key("duration").number(p.duration);
    out.key("customApps").strings(p.customApps);
    out.key("customWebsites").strings(p.customWebsites);
    out.key("blockCategories").strings(p.categoryIDs);
    out.endObject();
}

template <typename T> std::optional<Data> encodeList(const std::vector<T>& items) {
    Writer out;
    out.beginArray();
    for (const auto& item : items) {
        out.element();
        write(out, item);
    }
    out.endArray();
    return out.finish();
}

BlockCategory readCategory(Reader& in) {
    if (in.peek() == JsonPullReader::Kind::String) {
        const std::string text = in.string();
        for (const auto& builtIn : BlockCategory::builtIns()) {
            if (builtIn.id == text) {
                return builtIn;
            }
        }
        return BlockCategory{text, text, {}, {}};
    }
    enum : unsigned { Id = 1, Name = 2, Apps = 4, Websites = 8 };
    BlockCategory category;
    RequiredKeys keys;
    in.members([&](const std::string& key) {
        if (key == "id") {
            keys.read(in, Id, [&] { category.id = in.string(); });
        } else if (key == "name") {
            keys.read(in, Name, [&] { category.name = in.string(); });
        } else if (key == "apps") {
            keys.read(in, Apps, [&] { category.apps = in.strings(); });
        } else if (key == "websites") {
            keys.read(in, Websites, [&] { category.websites = in.strings(); });
        } else {
            in.skip();
        }
    });
    keys.requireAll(Id | Name | Apps | Websites);
    return category;
}

// An optional field: null and a missing key both leave it absent.
template <typename T, typename Read>
void readOptional(Reader& in, std::optional<T>& field, Read read) {
    if (in.skipNull()) {
        field.reset();
    } else {
        field = read();
    }
}

FocusSession readSession(Reader& in) {
    enum : unsigned {
        Id = 1,
        Goal = 2,
        Duration = 4,
        BlockedApps = 8,
        BlockedWebsites = 16,
        Categories = 32,
        IsActive = 64,
        IsPaused = 128,
        TotalPausedTime = 256,
    };
    FocusSession s;
    s.pauseCount.reset();
    RequiredKeys keys;
    auto number = [&] { return in.number(); };
    in.members([&](const std::string& key) {
        if (key == "id") {
            keys.read(in, Id, [&] { s.id = in.uuid(); });
        } else if (key == "goal") {
            keys.read(in, Goal, [&] { s.goal = in.string(); });
        } else if (key == "duration") {
            keys.read(in, Duration, [&] { s.duration = in.number(); });
        } else if (key == "startTime") {
            readOptional(in, s.startTime, number);
        } else if (key == "endTime") {
            readOptional(in, s.endTime, number);
        } else if (key == "blockedApps") {
            keys.read(in, BlockedApps, [&] { s.blockedApps = in.strings(); });
        } else if (key == "blockedWebsites") {
            keys.read(in, BlockedWebsites, [&] { s.blockedWebsites = in.strings(); });
        } else if (key == "blockCategories") {
            keys.read(in, Categories, [&] {
                s.blockCategories.clear();
                in.elements([&] { s.blockCategories.push_back(readCategory(in)); });
            });
        } else if (key == "isActive") {
            keys.read(in, IsActive, [&] { s.isActive = in.boolean(); });
        } else if (key == "isPaused") {
            keys.read(in, IsPaused, [&] { s.isPaused = in.boolean(); });
        } else if (key == "pausedAt") {
            readOptional(in, s.pausedAt, number);
        } else if (key == "totalPausedTime") {
            keys.read(in, TotalPausedTime, [&] { s.totalPausedTime = in.number(); });
        } else if (key == "outcome") {
            readOptional(in, s.outcome, [&] {
                const auto outcome = outcomeFromText(in.string());
                if (!outcome) {
                    throw Reader::FormError("unknown outcome");
                }
                return *outcome;
            });
        } else if (key == "focusedTime") {
            readOptional(in, s.focusedTime, number);
        } else if (key == "pauseCount") {
            readOptional(in, s.pauseCount, [&] { return in.int64(); });
        } else {
            in.skip();
        }
    });
    keys.requireAll(Id | Goal | Duration | BlockedApps | BlockedWebsites | Categories | IsActive |
                    IsPaused | TotalPausedTime);
    return s;
}

FocusPreset readPreset(Reader& in) {
    enum : unsigned { Id = 1, Name = 2, Duration = 4, Apps = 8, Websites = 16, Categories = 32 };
    FocusPreset p;
    RequiredKeys keys;
    in.members([&](const std::string& key) {
        if (key == "id") {
            keys.read(in, Id, [&] { p.id = in.uuid(); });
        } else if (key == "sourceSessionId") {
            readOptional(in, p.sourceSessionId, [&] { return in.uuid(); });
        } else if (key == "name") {
            keys.read(in, Name, [&] { p.name = in.string(); });
        } else if (key == "duration") {
            keys.read(in, Duration, [&] { p.duration = in.number(); });
        } else if (key == "customApps") {
            keys.read(in, Apps, [&] { p.customApps = in.strings(); });
        } else if (key == "customWebsites") {
            keys.read(in, Websites, [&] { p.customWebsites = in.strings(); });
        } else if (key == "blockCategories") {
            keys.read(in, Categories, [&] { p.categoryIDs = in.strings(); });
        } else {
            in.skip();
        }
    });
    keys.requireAll(Id | Name | Duration | Apps | Websites | Categories);
    return p;
}

template <typename T, typename Read>
std::optional<std::vector<T>> decodeList(const Data& bytes, Read read) {
    return Reader::decode<std::vector<T>>(bytes, [&](Reader& in) {
        std::vector<T> items;
        in.elements([&] { items.push_back(read(in)); });
        return items;
    });
}
} // namespace

std::optional<Data> encodeJson(const FocusSession& session) {
    Writer out;
    write(out, session);
    return out.finish();
}

std::optional<Data> encodeJson(const std::vector<FocusSession>& sessions) {
    return encodeList(sessions);
}

std::optional<Data> encodeJson(const std::vector<FocusPreset>& presets) {
    return encodeList(presets);
}

std::optional<Data> encodeJson(const std::vector<BlockCategory>& categories) {
    return encodeList(categories);
}

std::optional<FocusSession> decodeSession(const Data& bytes) {
    return Reader::decode<FocusSession>(bytes, readSession);
}

std::optional<std::vector<FocusSession>> decodeSessions(const Data& bytes) {
    return decodeList<FocusSession>(bytes, readSession);
}

std::optional<std::vector<FocusPreset>> decodePresets(const Data& bytes) {
    return decodeList<FocusPreset>(bytes, readPreset);
}

std::optional<std::vector<BlockCategory>> decodeCategories(const Data& bytes) {
    return decodeList<BlockCategory>(bytes, readCategory);
}

} // namespace tolvin
