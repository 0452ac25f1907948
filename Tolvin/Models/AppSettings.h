#pragma once

#include "Platform/Defaults.h"

#include <map>
#include <string>
#include <vector>

namespace tolvin {

// The six user settings: plain values in the defaults database, read by key at
// the moment of use. The keys are named here once.
class AppSettings {
public:
    static constexpr const char* kShowsMenuBarCountdown = "showsMenuBarCountdown";
    static constexpr const char* kKeySoundsEnabled = "keySoundsEnabled";
    static constexpr const char* kSoundVolume = "soundVolume";
    static constexpr const char* kSessionEndChimeEnabled = "sessionEndChimeEnabled";
    static constexpr const char* kBlockSoundEnabled = "blockSoundEnabled";
    static constexpr const char* kHapticsEnabled = "hapticsEnabled";

    enum class Type { Boolean, Double };
    struct Setting {
        const char* key;
        Type type;
        DefaultsValue defaultValue;
    };

    // The one table of keys, types and defaults.
    static const std::vector<Setting>& table();
    // The table as registration defaults.
    static const std::map<std::string, DefaultsValue>& defaults();
    static void registerDefaults(Defaults& database);

    // The switch for the status item's countdown (observe its key to follow it).
    static bool showsMenuBarCountdown(const Defaults& database);

    // Removes the six keys, turns the login item off (errors ignored), turns
    // automatic update checks on and puts back the six built-in categories.
    static void resetAll();

    AppSettings() = delete;
};

} // namespace tolvin
