// Renders the history and presets tabs at 2x into one PNG sheet for review:
// into $TOLVIN_SCREENS_SHEET when set (docs/screens), else a temporary folder.

#include "ScreensFixture.h"
#include "SheetTiles.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/History/CardList.h"
#include "Tolvin/Views/History/HistoryView.h"
#include "Tolvin/Views/Presets/PresetsView.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QDir>
#include <QPainter>
#include <cstdlib>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class HistorySheet : public ScreensFixture {
protected:
    void add(const QString& title, QWidget& widget) {
        animate(3);
        sheetTiles.tiles.push_back({title, render(widget)});
    }

    SheetTiles sheetTiles;
};

} // namespace

TEST_F(HistorySheet, RendersHistoryAndPresets) {
    for (const char* app : {"Slack.app", "Discord.app", "Steam.app", "Telegram.app"}) {
        folders.add("/System/Applications", app);
    }
    CategoryStore& store = CategoryStore::shared();
    const double now = tp.clock.now();
    auto past = [&](const std::string& goal, double duration, double ago,
                    std::optional<SessionOutcome> outcome, std::optional<double> focused) {
        FocusSession s = FocusSession::make(goal, duration);
        s.startTime = now - ago;
        s.endTime = now - ago + duration;
        s.outcome = outcome;
        s.focusedTime = focused;
        return s;
    };
    std::vector<FocusSession> history;
    FocusSession report = past("Write the quarterly report for the board", 5400, 3 * 86400,
                               SessionOutcome::completed, 5400.0);
    report.blockCategories = {store.categories().at(4), store.categories().at(5)};
    history.push_back(report);
    FocusSession reading =
        past("Read two chapters", 1500, 86400 + 3600, SessionOutcome::endedEarly, 720.0);
    reading.blockedWebsites = {"example.com", "news.example.org"};
    history.push_back(reading);
    FocusSession inbox = past("Inbox zero", 2700, 5400, std::nullopt, std::nullopt);
    inbox.blockedApps = {"Slack"};
    inbox.blockedWebsites = {"mail.example.com"};
    history.push_back(inbox);
    tp.defaults.set(FocusManager::kSessionHistoryKey, *encodeJson(history));

    FocusView view(manager(), store);
    view.show();
    manager().savePreset(manager().sessionHistory().at(0));
    view.selectTab(FocusTab::history);
    add(QStringLiteral("History"), view);

    auto* tab = dynamic_cast<HistoryView*>(view.tabContent());
    ASSERT_NE(tab, nullptr);
    tab->rows().at(1)->setOpen(true);
    add(QStringLiteral("Row open"), view);
    tab->rows().at(1)->setOpen(false);
    animate(1);

    CardList* list = tab->list();
    list->beginInteraction();
    list->setContentOffset(-8);
    add(QStringLiteral("Pulling"), view);
    list->setContentOffset(-24);
    add(QStringLiteral("Armed"), view);
    list->endInteraction();
    turn();
    add(QStringLiteral("Clear all?"), view);
    ASSERT_TRUE(tab->showingClearAlert());
    tab->clearAlert()->cancelKey()->click();
    turn();

    view.selectTab(FocusTab::presets);
    add(QStringLiteral("Presets"), view);
    auto* presets = dynamic_cast<PresetsView*>(view.tabContent());
    ASSERT_NE(presets, nullptr);
    presets->select(manager().savedPresets().at(0));
    add(QStringLiteral("Preset's sheet"), view);
    presets->startSheet()->cancelKey()->click();
    turn();

    manager().clearHistory();
    view.selectTab(FocusTab::history);
    add(QStringLiteral("No history"), view);

    const QString dir = SheetTiles::folder();
    QDir().mkpath(dir);
    const QImage sheet = sheetTiles.compose();
    ASSERT_TRUE(sheet.save(dir + QStringLiteral("/history.png")));
}
