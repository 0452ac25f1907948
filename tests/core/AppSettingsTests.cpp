#include "Platform/Testing/LoginItemsStateMachine.h"
#include "Platform/Testing/TestPlatform.h"
#include "TestSupport.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/LoginItem.h"
#include "Tolvin/Services/Updater.h"

#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {
class AppSettingsTest : public ::testing::Test {
protected:
    AppSettingsTest() {
        platform.platform.loginItems = &loginItems;
        CategoryStore::resetSharedForTesting();
        Updater::resetSharedForTesting();
        AppSettings::registerDefaults(platform.defaults);
    }
    ~AppSettingsTest() override {
        CategoryStore::resetSharedForTesting();
        Updater::resetSharedForTesting();
    }
    TestPlatform platform;
    LoginItemsStateMachine loginItems;
};
} // namespace

TEST_F(AppSettingsTest, RegisteredDefaults) {
    auto& d = platform.defaults;
    EXPECT_DOUBLE_EQ(d.doubleForKey("soundVolume"), 0.8);
    EXPECT_FALSE(d.boolForKey("blockSoundEnabled"));
    for (const char* key : {"showsMenuBarCountdown", "keySoundsEnabled", "sessionEndChimeEnabled",
                            "hapticsEnabled"}) {
        EXPECT_TRUE(d.boolForKey(key)) << key;
    }
    EXPECT_EQ(AppSettings::defaults().size(), 6u);
    EXPECT_TRUE(AppSettings::showsMenuBarCountdown(d));
    d.set("showsMenuBarCountdown", false);
    EXPECT_FALSE(AppSettings::showsMenuBarCountdown(d));
}

TEST_F(AppSettingsTest, ResetAllRestoresSettingsAndCategoriesOnly) {
    auto& d = platform.defaults;
    d.set("showsMenuBarCountdown", false);
    d.set("hapticsEnabled", false);
    d.set("soundVolume", 0.3);
    d.set("settingsPane", std::string("blocking"));
    d.set("savedPresets", bytes(R"([{"blockCategories": ["gone"]}])"));
    CategoryStore::shared().addCategory();
    CategoryStore::shared().addCategory();
    loginItems.current = LoginItemStatus::Enabled;
    loginItems.unregisterError = "Operation not permitted";
    Updater::shared().setAutomaticallyChecksForUpdates(false);

    AppSettings::resetAll();

    EXPECT_TRUE(d.boolForKey("showsMenuBarCountdown"));
    EXPECT_TRUE(d.boolForKey("hapticsEnabled"));
    EXPECT_DOUBLE_EQ(d.doubleForKey("soundVolume"), 0.8);
    for (const auto& setting : AppSettings::table()) {
        EXPECT_FALSE(d.hasStoredValue(setting.key)) << setting.key;
    }
    EXPECT_EQ(loginItems.unregisterCalls, 1); // tried; the error is ignored
    EXPECT_TRUE(Updater::shared().automaticallyChecksForUpdates());
    EXPECT_EQ(CategoryStore::shared().categories(), BlockCategory::builtIns());
    EXPECT_EQ(decodeCategories(*d.dataForKey("blockCategories")), BlockCategory::builtIns());
    EXPECT_EQ(d.stringForKey("settingsPane"), "blocking");
    EXPECT_EQ(text(*d.dataForKey("savedPresets")), R"([{"blockCategories": ["gone"]}])");
}

TEST_F(AppSettingsTest, LoginItemChangesOnlyWhatDiffers) {
    struct Case {
        LoginItemStatus status;
        bool wanted;
        int registers;
        int unregisters;
    };
    const Case cases[] = {
        {LoginItemStatus::Enabled, true, 0, 0},
        {LoginItemStatus::NotRegistered, false, 0, 0},
        {LoginItemStatus::NotFound, false, 0, 0},
        {LoginItemStatus::RequiresApproval, true, 0, 0},
        {LoginItemStatus::RequiresApproval, false, 0, 1},
        {LoginItemStatus::Enabled, false, 0, 1},
        {LoginItemStatus::NotRegistered, true, 1, 0},
        {LoginItemStatus::NotFound, true, 1, 0},
    };
    for (const auto& c : cases) {
        LoginItemsStateMachine items;
        items.current = c.status;
        platform.platform.loginItems = &items;
        LoginItem::setEnabled(c.wanted);
        EXPECT_EQ(items.registerCalls, c.registers) << int(c.status) << c.wanted;
        EXPECT_EQ(items.unregisterCalls, c.unregisters) << int(c.status) << c.wanted;
    }
    platform.platform.loginItems = &loginItems;
}

TEST_F(AppSettingsTest, LoginItemPassesTheErrorOn) {
    loginItems.registerError = "Needs approval in Settings";
    try {
        LoginItem::setEnabled(true);
        FAIL() << "no error";
    } catch (const LoginItemError& error) {
        EXPECT_STREQ(error.what(), "Needs approval in Settings");
    }
    EXPECT_EQ(loginItems.current, LoginItemStatus::NotRegistered);
}
