// Renders the popover's screens at 2x into one PNG sheet for review: into
// $TOLVIN_SCREENS_SHEET when set (docs/screens), else a temporary folder.

#include "ScreensFixture.h"
#include "SheetTiles.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"
#include "Tolvin/Views/StartSession/GoalField.h"
#include "Tolvin/Views/StartSession/StartSessionView.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <cstdlib>
#include <filesystem>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class ScreensSheet : public ScreensFixture {
protected:
    void add(const QString& title, QWidget& widget) {
        widget.show();
        animate(3);
        sheetTiles.tiles.push_back({title, render(widget)});
    }

    SheetTiles sheetTiles;
};

} // namespace

TEST_F(ScreensSheet, RendersEveryScreen) {
    folders.add("/System/Applications", "Firefox.app");
    folders.add("/System/Applications", "Slack.app");
    folders.add("/System/Applications", "Discord.app");
    folders.add("/System/Applications", "Steam.app");
    folders.add("/home/user/Applications", "Telegram.app");
    CategoryStore& store = CategoryStore::shared();
    {
        FocusView view(manager(), store);
        StartSessionView* form = view.startSessionView();
        form->goalField()->setText(QStringLiteral("Write the quarterly report"));
        form->toggleCategory(store.categories().at(0).id);
        form->setCustomApps({"Slack", "Discord", "Steam"});
        add(QStringLiteral("Start form"), view);

        form->showAppPicker();
        AppPickerSheet* picker = form->appPicker();
        ASSERT_NE(picker, nullptr);
        picker->toggleApp("Firefox");
        add(QStringLiteral("App picker"), *picker);
        picker->dismiss();
    }
    {
        manager().startSession(plan("Write the quarterly report for the board", 1500));
        FocusView view(manager(), store);
        advance(300);
        add(QStringLiteral("Running"), view);
        manager().pauseSession();
        advance(20);
        add(QStringLiteral("Paused"), view);
        manager().stopSession();
    }
    {
        manager().startSession(plan("Deep work", 7200));
        FocusView view(manager(), store);
        advance(60);
        add(QStringLiteral("Over an hour"), view);
        manager().stopSession();
    }
    {
        FocusView view(manager(), store);
        view.selectTab(FocusTab::history);
        GoalInputSheet::present(&view, QStringLiteral("Focus again"), 5400,
                                QStringLiteral("Write the quarterly report"));
        add(QStringLiteral("Goal sheet"), view);
    }
    const QString dir = SheetTiles::folder();
    QDir().mkpath(dir);
    const QImage sheet = sheetTiles.compose();
    ASSERT_TRUE(sheet.save(dir + QStringLiteral("/screens.png")));
    EXPECT_EQ(sheet.devicePixelRatio(), 2);
}
