#include "AppSettings.h"

#include "CategoryStore.h"
#include "LoginItem.h"
#include "Platform/LoginItems.h"
#include "Platform/Platform.h"
#include "Tolvin/Services/Updater.h"

namespace tolvin {

const std::vector<AppSettings::Setting>& AppSettings::table() {
    static const std::vector<Setting> settings = {
        {kShowsMenuBarCountdown, Type::Boolean, true},
        {kKeySoundsEnabled, Type::Boolean, true},
        {kSoundVolume, Type::Double, 0.8},
        {kSessionEndChimeEnabled, Type::Boolean, true},
        {kBlockSoundEnabled, Type::Boolean, false},
        {kHapticsEnabled, Type::Boolean, true},
    };
    return settings;
}

const std::map<std::string, DefaultsValue>& AppSettings::defaults() {
    static const std::map<std::string, DefaultsValue> values = [] {
        std::map<std::string, DefaultsValue> map;
        for (const auto& setting : table()) {
            map.emplace(setting.key, setting.defaultValue);
        }
        return map;
    }();
    return values;
}

void AppSettings::registerDefaults(Defaults& database) {
    database.registerDefaults(defaults());
}

bool AppSettings::showsMenuBarCountdown(const Defaults& database) {
    return database.boolForKey(kShowsMenuBarCountdown);
}

void AppSettings::resetAll() {
    Platform& platform = Platform::current();
    if (platform.defaults) {
        for (const auto& setting : table()) {
            platform.defaults->remove(setting.key);
        }
    }
    try {
        LoginItem::setEnabled(false);
    } catch (const LoginItemError&) {
        // The reset goes on; the general pane shows the switch's real state.
    }
    Updater::shared().setAutomaticallyChecksForUpdates(true);
    CategoryStore::shared().setCategories(BlockCategory::builtIns());
}

} // namespace tolvin
