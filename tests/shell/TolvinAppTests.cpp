#include "Platform/Linux/Shell/QtApplication.h"
#include "ShellFixture.h"
#include "Tolvin/AppDelegate.h"
#include "Tolvin/SettingsWindow.h"
#include "Tolvin/TolvinApp.h"

#include <QKeyEvent>
#include <QWidget>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class TolvinAppTest : public ShellTest {
protected:
    void launch() {
        app = std::make_unique<TolvinApp>(tp.platform);
        app->body();
        application.setDelegate(&app->appDelegate());
        application.finishLaunching();
    }
    const MenuItem* updateItem() const {
        for (const auto& item : application.applicationMenu()) {
            if (item.title == "Check for Updates…") {
                return &cached.emplace_back(item);
            }
        }
        return nullptr;
    }

    std::unique_ptr<TolvinApp> app;
    mutable std::vector<MenuItem> cached;
};

TEST_F(TolvinAppTest, WithoutAFeedTheMenuHasNoUpdateItem) {
    tp.appInfo.info.erase(kUpdateFeedInfoKey);
    launch();
    EXPECT_EQ(updateItem(), nullptr);
    EXPECT_TRUE(application.commands.empty());
}

TEST_F(TolvinAppTest, TheUpdateItemIsEnabledExactlyWhileTheUpdaterCanCheck) {
    launch();
    ASSERT_NE(updateItem(), nullptr);
    EXPECT_FALSE(updateItem()->enabled);
    // The item follows right after "About".
    EXPECT_EQ(application.applicationMenu().at(1).title, "Check for Updates…");
    updates.setCanCheckForUpdates(true);
    nextTurn();
    ASSERT_NE(updateItem(), nullptr);
    EXPECT_TRUE(updateItem()->enabled);
    updateItem()->action();
    EXPECT_EQ(updates.state->checkForUpdatesCalls, 1);
    updates.setCanCheckForUpdates(false);
    nextTurn();
    EXPECT_FALSE(updateItem()->enabled);
}

TEST_F(TolvinAppTest, SettingsOpenOnlyFromTheMenuAtTheirFixedSize) {
    launch();
    EXPECT_EQ(app->settingsWindow(), nullptr);
    ASSERT_TRUE(application.openSettings);
    application.openSettings();
    ASSERT_NE(app->settingsWindow(), nullptr);
    EXPECT_TRUE(app->settingsWindow()->isVisible());
    // The 720 × 532 content under the window's own 28-point title strip.
    EXPECT_EQ(app->settingsWindow()->size(), QSize(720, 560));
    EXPECT_EQ(app->settingsWindow()->minimumSize(), app->settingsWindow()->maximumSize());
    app->settingsWindow()->hide();
}

TEST(QtApplicationShortcuts, ControlCommaOpensSettingsFromAnyOfOurWindows) {
    shellTestApp();
    FixedAppInfo info;
    QtApplication application(info);
    int opened = 0;
    application.setSettingsScene([&] { ++opened; });
    QWidget window;
    window.show();
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::ControlModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(&window, &comma);
    EXPECT_EQ(opened, 1);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(&window, &plain);
    EXPECT_EQ(opened, 1);
}

} // namespace
