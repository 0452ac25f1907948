// The history and presets tabs on the doubles: the cap of ten, deleting and
// saving from the rows and their menus, starting again, pull-to-clear by
// each input, the cards' texts and dates (en_US, New York time), presets
// against a changing category store.

#include "Platform/Linux/Desktop/QtTextServices.h"
#include "ScreensFixture.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"
#include "Tolvin/Views/History/CardList.h"
#include "Tolvin/Views/History/ClearHistoryAlert.h"
#include "Tolvin/Views/History/HistoryCard.h"
#include "Tolvin/Views/History/HistoryView.h"
#include "Tolvin/Views/History/PullToClearIndicator.h"
#include "Tolvin/Views/Presets/BlockedSummaryRow.h"
#include "Tolvin/Views/Presets/PresetCard.h"
#include "Tolvin/Views/Presets/PresetsView.h"
#include "Tolvin/Views/Shared/EmptyStateView.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/StartSession/GoalField.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimeZone>
#include <QWheelEvent>
#include <cstdlib>
#include <ctime>

using namespace tolvin;
using namespace tolvin::testing;
using P = Instrument::Palette;

namespace {

// The dates are read in English as used in the United States, on New York's
// clock, which moved from 2:00 to 3:00 on 9 March 2025.
class NewYorkEnglish : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "America/New_York", 1);
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};
const auto* const kNewYorkEnglish = ::testing::AddGlobalTestEnvironment(new NewYorkEnglish);

// Seconds since 2001 of a New York wall-clock time.
double newYork(int year, int month, int day, int hour, int minute) {
    const QDateTime t(QDate(year, month, day), QTime(hour, minute),
                      QTimeZone(QByteArrayLiteral("America/New_York")));
    return double(t.toSecsSinceEpoch()) - kReferenceDateUnixOffset;
}

// Monday 10 March 2025, 10:00 in New York, the day after the clock change.
const double kNow = newYork(2025, 3, 10, 10, 0);

class HistoryTest : public ScreensFixture {
protected:
    HistoryTest() {
        tp.clock.set(kNow);
        tp.platform.text = &text;
        folders.add("/Applications", "Slack.app");
        folders.add("/Applications", "Discord.app");
        folders.add("/Applications", "Steam.app");
    }

    // A finished session as the manager files it.
    static FocusSession finished(const std::string& goal, double duration, double start,
                                 std::optional<SessionOutcome> outcome = SessionOutcome::completed,
                                 std::optional<double> focused = std::nullopt) {
        FocusSession s = FocusSession::make(goal, duration);
        s.startTime = start;
        s.endTime = start + duration;
        s.outcome = outcome;
        s.focusedTime = outcome == SessionOutcome::completed ? std::optional(duration) : focused;
        return s;
    }

    // Stores `count` sessions one hour apart, oldest first, goals "Session 1"...
    void storeHistory(int count) {
        std::vector<FocusSession> history;
        for (int i = 1; i <= count; ++i) {
            history.push_back(
                finished("Session " + std::to_string(i), 1500, kNow - (count - i + 1) * 3600.0));
        }
        store(history);
    }
    void store(const std::vector<FocusSession>& history) {
        tp.defaults.set(FocusManager::kSessionHistoryKey, *encodeJson(history));
    }
    std::vector<FocusSession> storedHistory() const {
        const auto data = tp.defaults.dataForKey(FocusManager::kSessionHistoryKey);
        return data ? decodeSessions(*data).value_or(std::vector<FocusSession>{})
                    : std::vector<FocusSession>{};
    }

    static std::vector<std::string> goals(const HistoryView& view) {
        std::vector<std::string> out;
        for (SwipeActionsContainer* row : view.rows()) {
            out.push_back(static_cast<HistoryCard*>(row->content())->session().goal);
        }
        return out;
    }

    // Opens a row and presses one of its keys, as a click would.
    static void pressKey(SwipeActionsContainer* row, int index) {
        row->setOpen(true);
        animate(1);
        ASSERT_TRUE(row->keysTakeClicks());
        row->key(index)->click();
        turn();
    }

    // The context menu of a row, as a right click opens it.
    static QMenu* contextMenu(SwipeActionsContainer* row) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                row->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(row, &event);
        const auto menus = row->findChildren<QMenu*>();
        return menus.isEmpty() ? nullptr : menus.last();
    }

    static QAction* menuItem(QMenu* menu, const QString& title) {
        for (QAction* a : menu->actions()) {
            if (a->text() == title) {
                return a;
            }
        }
        return nullptr;
    }

    static void wheel(QWidget* target, QPoint angle, Qt::ScrollPhase phase,
                      QPoint pixels = QPoint()) {
        const QPointF at(target->width() / 2.0, 60);
        QWheelEvent event(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          phase, false);
        QApplication::sendEvent(target, &event);
    }

    static void mouse(QWidget* target, QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QtTextServices text;
};

} // namespace

TEST_F(HistoryTest, TenNewestShownNewestFirstAndADeleteBringsTheEleventh) {
    storeHistory(14);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    const std::vector<std::string> tenNewest{"Session 14", "Session 13", "Session 12", "Session 11",
                                             "Session 10", "Session 9",  "Session 8",  "Session 7",
                                             "Session 6",  "Session 5"};
    EXPECT_EQ(goals(view), tenNewest);

    pressKey(view.rows().at(2), 2); // "Delete" on "Session 12"
    animate(2);
    const std::vector<std::string> after{"Session 14", "Session 13", "Session 11", "Session 10",
                                         "Session 9",  "Session 8",  "Session 7",  "Session 6",
                                         "Session 5",  "Session 4"};
    EXPECT_EQ(goals(view), after);
    EXPECT_EQ(storedHistory().size(), 13u) << "the cap only limits what is shown";
    EXPECT_EQ(manager().sessionHistory().size(), 13u);
}

TEST_F(HistoryTest, TheRowsKeysAndMenu) {
    storeHistory(1);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    SwipeActionsContainer* row = view.rows().at(0);
    const struct {
        const char* title;
        const char* symbol;
        QColor tint;
        bool destructive;
    } keys[] = {{"Start", "play", P::amber(), false},
                {"Save", "bookmark", P::extend(), false},
                {"Delete", "trash", P::stop(), true}};
    ASSERT_EQ(row->actions().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row->actions()[i].title, keys[i].title);
        EXPECT_EQ(row->actions()[i].systemImage, keys[i].symbol);
        EXPECT_EQ(row->actions()[i].tint, keys[i].tint);
        EXPECT_EQ(row->actions()[i].isDestructive, keys[i].destructive);
        EXPECT_TRUE(row->actions()[i].isEnabled);
    }
    // Open, a click on a key lands on the key, not on the row's tap catcher.
    row->setOpen(true);
    animate(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row->childAt(row->key(i)->geometry().center()), row->key(i)) << i;
    }
}

TEST_F(HistoryTest, ASavedSessionShowsADisabledSavedKeyAndMenuItem) {
    storeHistory(1);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    pressKey(view.rows().at(0), 1); // "Save"
    ASSERT_EQ(manager().savedPresets().size(), 1u);
    EXPECT_EQ(manager().savedPresets()[0].name, "Session 1");
    SwipeActionsContainer* row = view.rows().at(0);
    EXPECT_EQ(row->actions()[1].title, "Saved");
    EXPECT_FALSE(row->key(1)->isEnabled());
    row->setOpen(true);
    animate(1);
    EXPECT_NEAR(row->keyProgress(1), 1, 1e-6);

    QMenu* menu = contextMenu(row);
    ASSERT_NE(menu, nullptr);
    QAction* saved = menuItem(menu, QStringLiteral("Saved"));
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->isEnabled());
    EXPECT_TRUE(menuItem(menu, QStringLiteral("Start"))->isEnabled());
    menu->close();
    // Saving twice from the menu is impossible; the model refuses a repeat too.
    manager().savePreset(static_cast<HistoryCard*>(row->content())->session());
    EXPECT_EQ(manager().savedPresets().size(), 1u);
}

TEST_F(HistoryTest, TheMenuDeletesWithoutClosingAndOnlyOneRowIsOpen) {
    storeHistory(3);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    auto rows = view.rows();
    rows[0]->setOpen(true);
    rows[1]->setOpen(true);
    EXPECT_FALSE(rows[0]->isOpen());
    EXPECT_TRUE(rows[1]->isOpen());

    QMenu* menu = contextMenu(rows[2]);
    ASSERT_NE(menu, nullptr);
    menuItem(menu, QStringLiteral("Delete"))->trigger();
    menu->close();
    turn();
    animate(2);
    EXPECT_EQ(goals(view), (std::vector<std::string>{"Session 3", "Session 2"}));
    EXPECT_TRUE(view.rows()[1]->isOpen()) << "a menu item leaves the rows as they were";
}

TEST_F(HistoryTest, StartAgainPrefillsTheGoalAndStartsANewIdentity) {
    BlockCategory gaming = BlockCategory::builtIns().at(4);
    FocusSession past =
        finished("Write the report", 2700, kNow - 7200, SessionOutcome::endedEarly, 1200.0);
    past.blockedApps = {"Slack"};
    past.blockedWebsites = {"example.com"};
    past.blockCategories = {gaming};
    store({past});
    FocusView root(manager(), CategoryStore::shared());
    root.show();
    root.selectTab(FocusTab::history);
    animate(1);
    auto* view = dynamic_cast<HistoryView*>(root.tabContent());
    ASSERT_NE(view, nullptr);
    pressKey(view->rows().at(0), 0); // "Start"
    GoalInputSheet* sheet = view->restartSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->goal(), "Write the report");
    EXPECT_EQ(sheet->accessibleName(), "Focus again");
    ASSERT_TRUE(view->sessionToRestart());

    sheet->field()->edit()->setText(QStringLiteral("  Write the summary "));
    sheet->start();
    turn();
    animate(2);
    ASSERT_TRUE(manager().currentSession());
    const FocusSession& now = *manager().currentSession();
    EXPECT_NE(now.id, past.id);
    EXPECT_EQ(now.goal, "Write the summary");
    EXPECT_EQ(now.duration, 2700);
    EXPECT_EQ(now.blockedApps, past.blockedApps);
    EXPECT_EQ(now.blockedWebsites, past.blockedWebsites);
    EXPECT_EQ(now.blockCategories, past.blockCategories);
    EXPECT_EQ(now.pauseCount, 0);
    ASSERT_EQ(manager().sessionHistory().size(), 1u);
    EXPECT_EQ(manager().sessionHistory()[0].id, past.id);
    EXPECT_EQ(manager().sessionHistory()[0].goal, "Write the report");
    EXPECT_NE(root.activeSessionView(), nullptr) << "the running screen replaced the tabs";
    EXPECT_TRUE(root.window()->findChildren<GoalInputSheet*>().isEmpty());
}

TEST_F(HistoryTest, ACancelledRestartStartsNothing) {
    storeHistory(1);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    view.restart(manager().sessionHistory().at(0));
    ASSERT_NE(view.restartSheet(), nullptr);
    view.restartSheet()->cancelKey()->click();
    turn();
    EXPECT_EQ(view.restartSheet(), nullptr);
    EXPECT_FALSE(view.sessionToRestart());
    EXPECT_FALSE(manager().currentSession());
}

TEST_F(HistoryTest, AnEmptyHistoryShowsTheEmptyStateAndCannotBePulled) {
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    auto* empty = dynamic_cast<EmptyStateView*>(view.list()->placeholder());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->titleLabel()->text(), "No sessions yet");
    EXPECT_EQ(empty->messageLabel()->text(),
              "Start your first focus session to see your history here.");
    EXPECT_FALSE(view.list()->indicator()->isVisible());

    CardList* list = view.list();
    list->beginInteraction();
    list->scrollBy(60);
    EXPECT_EQ(list->contentOffset(), 0);
    list->endInteraction();
    mouse(empty, QEvent::MouseButtonPress, {100, 40});
    mouse(list, QEvent::MouseMove, {100, 140});
    EXPECT_EQ(list->contentOffset(), 0);
    mouse(list, QEvent::MouseButtonRelease, {100, 140});
    turn();
    EXPECT_FALSE(view.showingClearAlert());
    EXPECT_EQ(selectionHaptics(), 0);
}

TEST_F(HistoryTest, APullOfExactlyTheThresholdArmsAndReleasingAsksFirst) {
    storeHistory(3);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    CardList* list = view.list();
    PullToClearIndicator* indicator = list->indicator();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->shownOpacity(), 0);

    list->beginInteraction();
    list->setContentOffset(-10);
    EXPECT_EQ(indicator->label(), "Pull to clear history");
    list->setContentOffset(-18);
    animate(1);
    EXPECT_TRUE(indicator->isArmed());
    EXPECT_EQ(indicator->label(), "Release to clear history");
    EXPECT_NEAR(indicator->armedAmount(), 1, 1e-3) << "red pill, larger trash symbol";
    EXPECT_EQ(indicator->y(), 3) << "centred in the 40-point gap above the first card";
    EXPECT_EQ(selectionHaptics(), 1);
    list->endInteraction();
    turn();
    ASSERT_TRUE(view.showingClearAlert());

    // "Cancel" keeps everything.
    view.clearAlert()->cancelKey()->click();
    turn();
    EXPECT_FALSE(view.showingClearAlert());
    EXPECT_EQ(manager().sessionHistory().size(), 3u);
    animate(2);
    EXPECT_EQ(list->contentOffset(), 0) << "the list springs back";

    list->beginInteraction();
    list->setContentOffset(-30);
    list->endInteraction();
    turn();
    ASSERT_TRUE(view.showingClearAlert());
    view.clearAlert()->clearKey()->click();
    turn();
    animate(2);
    EXPECT_FALSE(view.showingClearAlert());
    EXPECT_TRUE(manager().sessionHistory().empty());
    const auto stored = tp.defaults.dataForKey(FocusManager::kSessionHistoryKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "[]");
    ASSERT_NE(view.list()->placeholder(), nullptr);
    EXPECT_TRUE(view.list()->placeholder()->isVisible());
    EXPECT_TRUE(view.rows().empty());
    EXPECT_FALSE(list->indicator()->isVisible());
}

TEST_F(HistoryTest, EscapeAnswersTheAlertWithCancel) {
    storeHistory(2);
    FocusView root(manager(), CategoryStore::shared());
    root.show();
    root.selectTab(FocusTab::history);
    animate(1);
    auto* view = dynamic_cast<HistoryView*>(root.tabContent());
    ASSERT_NE(view, nullptr);
    view->showClearAlert();
    ASSERT_TRUE(view->showingClearAlert());
    EXPECT_EQ(view->clearAlert()->parentWidget()->parentWidget(), &root)
        << "a sheet of the popover, inside its window";
    QShortcut* escape = nullptr;
    for (QShortcut* s : view->clearAlert()->findChildren<QShortcut*>()) {
        if (s->key() == QKeySequence(Qt::Key_Escape)) {
            escape = s;
        }
    }
    ASSERT_NE(escape, nullptr);
    Q_EMIT escape->activated();
    turn();
    EXPECT_FALSE(view->showingClearAlert());
    EXPECT_EQ(manager().sessionHistory().size(), 2u);
}

TEST_F(HistoryTest, ArmedThenReducedBeforeReleaseOpensNothing) {
    storeHistory(3);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    CardList* list = view.list();
    list->beginInteraction();
    list->setContentOffset(-25);
    list->setContentOffset(-12);
    EXPECT_FALSE(list->indicator()->isArmed());
    list->endInteraction();
    turn();
    EXPECT_FALSE(view.showingClearAlert());
    EXPECT_EQ(selectionHaptics(), 1) << "crossing back down plays nothing";
}

TEST_F(HistoryTest, AFlingPastTheTopAfterReleaseShowsArmedButDoesNothing) {
    storeHistory(14);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    CardList* list = view.list();
    list->setContentOffset(200);
    // Fingers on the touchpad, scrolling up; they leave; momentum carries on.
    wheel(list, {}, Qt::ScrollBegin);
    wheel(list, {}, Qt::ScrollUpdate, {0, 120});
    EXPECT_GT(list->contentOffset(), 0);
    wheel(list, {}, Qt::ScrollMomentum, {0, 200});
    wheel(list, {}, Qt::ScrollMomentum, {0, 200});
    EXPECT_LT(list->contentOffset(), -18) << "carried past the top";
    EXPECT_TRUE(list->indicator()->isArmed());
    wheel(list, {}, Qt::ScrollEnd);
    turn();
    animate(2);
    EXPECT_EQ(selectionHaptics(), 0);
    EXPECT_FALSE(view.showingClearAlert());
    EXPECT_EQ(list->contentOffset(), 0);
}

TEST_F(HistoryTest, PhaselessWheelAtTheTopPullsAndTheQuietEndsIt) {
    storeHistory(14);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    CardList* list = view.list();
    // Scrolled down: a gesture that reaches the top stops there.
    list->setContentOffset(40);
    for (int i = 0; i < 4; ++i) {
        wheel(list, {0, 120}, Qt::NoScrollPhase);
    }
    EXPECT_EQ(list->contentOffset(), 0);
    EXPECT_EQ(selectionHaptics(), 0);
    advance(CardList::quietGap + 0.05);
    EXPECT_FALSE(view.showingClearAlert());
    // A new gesture at the top pulls; three notches arm it.
    for (int i = 0; i < 3; ++i) {
        wheel(list, {0, 120}, Qt::NoScrollPhase);
    }
    EXPECT_TRUE(list->indicator()->isArmed()) << list->contentOffset();
    EXPECT_EQ(selectionHaptics(), 1);
    EXPECT_FALSE(view.showingClearAlert()) << "still under way";
    advance(CardList::quietGap + 0.05);
    EXPECT_TRUE(view.showingClearAlert());
}

TEST_F(HistoryTest, APressAndDragDownPullsAndASidewaysOneDoesNot) {
    storeHistory(3);
    HistoryView view(manager(), 22);
    view.resize(400, 440);
    view.show();
    turn();
    CardList* list = view.list();
    QWidget* card = view.rows().at(0)->content();
    const QPointF start = card->mapTo(list, QPoint(150, 20));
    // Sideways: the row's swipe, not the list's pull.
    mouse(card, QEvent::MouseButtonPress, {150, 20});
    mouse(list, QEvent::MouseMove, start + QPointF(-60, 10));
    mouse(list, QEvent::MouseMove, start + QPointF(-90, 20));
    EXPECT_EQ(list->contentOffset(), 0);
    mouse(list, QEvent::MouseButtonRelease, start + QPointF(-90, 20));
    turn();
    animate(1);
    // Down by 80 points: past the threshold with the rubber band's resistance.
    mouse(card, QEvent::MouseButtonPress, {150, 20});
    mouse(list, QEvent::MouseMove, start + QPointF(2, 20));
    mouse(list, QEvent::MouseMove, start + QPointF(2, 80));
    EXPECT_LT(list->contentOffset(), -18);
    EXPECT_GT(list->contentOffset(), -80);
    EXPECT_EQ(selectionHaptics(), 1);
    mouse(list, QEvent::MouseButtonRelease, start + QPointF(2, 80));
    turn();
    EXPECT_TRUE(view.showingClearAlert());
}

TEST_F(HistoryTest, TheCardsOutcomeTexts) {
    const struct {
        double planned;
        std::optional<SessionOutcome> outcome;
        std::optional<double> focused;
        const char* text;
        QColor dot;
        QColor ink;
    } cases[] = {
        {1500, SessionOutcome::endedEarly, 59.0, "0 of 25 min", P::labelQuaternary(),
         P::labelDim()},
        {1500, SessionOutcome::endedEarly, 720.0, "12 of 25 min", P::labelQuaternary(),
         P::labelDim()},
        {1500, SessionOutcome::completed, 1500.0, "25 of 25 min", P::success(), P::successInk()},
        {1500, std::nullopt, std::nullopt, "25 min", P::labelFaint(), P::labelQuaternary()},
        {1500, SessionOutcome::endedEarly, std::nullopt, "25 min", P::labelQuaternary(),
         P::labelDim()},
        {3599, SessionOutcome::endedEarly, 3599.0, "59 of 59 min", P::labelQuaternary(),
         P::labelDim()},
        {5400, SessionOutcome::completed, 5400.0, "1h 30m of 1h 30m", P::success(),
         P::successInk()},
        {5400, SessionOutcome::endedEarly, 2700.0, "45m of 1h 30m", P::labelQuaternary(),
         P::labelDim()},
        {3600, SessionOutcome::endedEarly, 1200.0, "20m of 1h", P::labelQuaternary(),
         P::labelDim()},
        {7200, SessionOutcome::completed, 7200.0, "2h of 2h", P::success(), P::successInk()},
        {5400, std::nullopt, std::nullopt, "1h 30m", P::labelFaint(), P::labelQuaternary()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FocusSession s = finished("Write", c.planned, kNow - 600, c.outcome, c.focused);
        s.focusedTime = c.focused;
        HistoryCard card(s);
        EXPECT_EQ(card.outcomeText()->text(), c.text);
        const auto look = HistoryCard::outcomeLook(s);
        EXPECT_EQ(look.dot, c.dot);
        EXPECT_EQ(look.text, c.ink);
    }
}

TEST_F(HistoryTest, RelativeStartDates) {
    const struct {
        const char* name;
        double date;
        double now;
        const char* text;
    } cases[] = {
        {"earlier today", newYork(2025, 3, 10, 8, 5), kNow, "Today, 8:05 AM"},
        {"today's first minute", newYork(2025, 3, 10, 0, 0), kNow, "Today, 12:00 AM"},
        {"yesterday before the clock moved", newYork(2025, 3, 9, 1, 30), kNow,
         "Yesterday, 1:30 AM"},
        {"yesterday's last minute", newYork(2025, 3, 9, 23, 59), kNow, "Yesterday, 11:59 PM"},
        {"two days ago", newYork(2025, 3, 8, 15, 41), kNow, "Saturday, 3:41 PM"},
        {"six days ago", newYork(2025, 3, 4, 10, 30), kNow, "Tuesday, 10:30 AM"},
        {"seven calendar days, under seven times 24 hours", newYork(2025, 3, 3, 23, 0), kNow,
         "Mar 3, 11:00 PM"},
        {"six days across the change, just after midnight", newYork(2025, 3, 4, 0, 30),
         newYork(2025, 3, 10, 0, 15), "Tuesday, 12:30 AM"},
        {"seven days across the change, late at night", newYork(2025, 3, 3, 23, 45),
         newYork(2025, 3, 10, 23, 50), "Mar 3, 11:45 PM"},
        {"a month ago", newYork(2025, 2, 3, 9, 0), kNow, "Feb 3, 9:00 AM"},
        {"last year", newYork(2024, 12, 3, 9, 0), kNow, "Dec 3, 9:00 AM"},
        {"tomorrow", newYork(2025, 3, 11, 9, 0), kNow, "Tuesday, 9:00 AM"},
        {"autumn's change: yesterday is a 25-hour day", newYork(2025, 11, 2, 0, 30),
         newYork(2025, 11, 3, 23, 30), "Yesterday, 12:30 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HistoryCard::relativeDate(c.date, c.now, text), QString::fromUtf8(c.text));
    }
}

TEST_F(HistoryTest, ACardWithoutStartTimeOrBlocks) {
    FocusSession s = finished("Read", 1500, kNow - 600, std::nullopt);
    s.startTime.reset();
    HistoryCard bare(s);
    bare.resize(360, bare.heightForWidth(360));
    bare.show();
    EXPECT_TRUE(bare.dateText().isEmpty());
    EXPECT_FALSE(bare.summaryRow()->isVisible()) << "blocked nothing: no summary row";
    EXPECT_EQ(bare.outcomeText()->text(), "25 min");
    EXPECT_LT(bare.outcomeText()->mapTo(&bare, QPoint()).x(), 30) << "the label keeps left";

    FocusSession dated = finished("Read", 1500, newYork(2025, 3, 10, 9, 15));
    dated.blockedApps = {"Slack", "NotInstalled"};
    dated.blockedWebsites = {"example.com"};
    HistoryCard card(dated);
    EXPECT_EQ(card.dateText(), "Today, 9:15 AM");
    EXPECT_EQ(card.summaryRow()->shownApps(), (std::vector<std::string>{"Slack"}));
    EXPECT_EQ(card.summaryRow()->shownSitesText(), "and 1 site");
}

TEST_F(HistoryTest, TheSummaryRow) {
    folders.add("/Applications", "Notion.app");
    folders.add("/Applications", "Figma.app");
    folders.add("/Applications", "Zoom.app");
    folders.add("/Applications", "Mail.app");
    const std::vector<std::string> seven{"Discord", "Figma", "Ghost", "Mail",
                                         "Notion",  "Slack", "Steam", "Zoom"};
    const struct {
        const char* name;
        std::vector<std::string> apps;
        int sites;
        std::vector<std::string> shown;
        const char* text;
        bool absent;
    } cases[] = {
        {"seven installed, five shown, the uninstalled one skipped",
         seven,
         0,
         {"Discord", "Figma", "Mail", "Notion", "Slack"},
         "",
         false},
        {"all uninstalled and two sites", {"Ghost", "Phantom"}, 2, {}, "2 sites", false},
        {"three icons and one site",
         {"Slack", "Steam", "Zoom"},
         1,
         {"Slack", "Steam", "Zoom"},
         "and 1 site",
         false},
        {"nothing", {}, 0, {}, "", true},
        {"uninstalled only, no sites", {"Ghost"}, 0, {}, "", true},
        {"icons, no sites", {"Mail"}, 0, {"Mail"}, "", false},
        {"a negative count counts as none", {}, -3, {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget card;
        auto* row = new BlockedSummaryRow(c.apps, c.sites, 5, 22, &card);
        card.show();
        EXPECT_EQ(row->shownApps(), c.shown);
        EXPECT_EQ(row->shownSitesText(), QString::fromUtf8(c.text));
        EXPECT_EQ(row->isHidden(), c.absent);
        if (!c.shown.empty() && *c.text) {
            const QLabel* label = row->findChild<QLabel*>();
            EXPECT_EQ(label->contentsMargins().left(), 9);
        }
    }
    EXPECT_EQ(BlockedSummaryRow::sitesText(1, false), QStringLiteral("1 site"));
    EXPECT_EQ(BlockedSummaryRow::sitesText(0, true), std::nullopt);
}

namespace {

class PresetsTest : public HistoryTest {
protected:
    static FocusPreset preset(const std::string& name, std::vector<std::string> categories,
                              std::vector<std::string> apps = {},
                              std::vector<std::string> sites = {},
                              std::optional<Uuid> source = std::nullopt) {
        FocusPreset p;
        p.name = name;
        p.duration = 2700;
        p.categoryIDs = std::move(categories);
        p.customApps = std::move(apps);
        p.customWebsites = std::move(sites);
        p.sourceSessionId = source;
        return p;
    }
    void storePresets(const std::vector<FocusPreset>& presets) {
        tp.defaults.set(FocusManager::kSavedPresetsKey, *encodeJson(presets));
    }
    static std::vector<std::string> names(const PresetsView& view) {
        std::vector<std::string> out;
        for (SwipeActionsContainer* row : view.rows()) {
            out.push_back(static_cast<PresetCard*>(row->content())->preset().name);
        }
        return out;
    }
};

} // namespace

TEST_F(PresetsTest, NoPresetsThenOneSavedFromTheHistoryShowsLast) {
    storePresets({preset("Morning", {})});
    storeHistory(1);
    FocusView root(manager(), CategoryStore::shared());
    root.show();
    root.selectTab(FocusTab::presets);
    animate(1);
    auto* presets = dynamic_cast<PresetsView*>(root.tabContent());
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(names(*presets), (std::vector<std::string>{"Morning"}));
    root.selectTab(FocusTab::history);
    animate(1);
    auto* history = dynamic_cast<HistoryView*>(root.tabContent());
    ASSERT_NE(history, nullptr);
    pressKey(history->rows().at(0), 1);
    root.selectTab(FocusTab::presets);
    animate(1);
    presets = dynamic_cast<PresetsView*>(root.tabContent());
    EXPECT_EQ(names(*presets), (std::vector<std::string>{"Morning", "Session 1"}));
}

TEST_F(PresetsTest, AnEmptyListShowsTheEmptyState) {
    PresetsView view(manager(), CategoryStore::shared());
    view.resize(400, 440);
    view.show();
    turn();
    auto* empty = dynamic_cast<EmptyStateView*>(view.list()->placeholder());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), "No presets yet");
    EXPECT_EQ(empty->messageLabel()->text(),
              "Save any past focus session as a preset from the History tab.");
    EXPECT_FALSE(view.list()->indicator()->isVisible());
}

TEST_F(PresetsTest, APresetWhoseCategoriesWereDeletedStillStartsWithItsOwnItems) {
    CategoryStore& store = CategoryStore::shared();
    BlockCategory mine = store.addCategory();
    store.rename(mine.id, "Chat");
    store.setApps({"Discord"}, mine.id);
    storePresets({preset("Evening", {mine.id}, {"Slack"}, {"example.com"})});
    PresetsView view(manager(), store);
    view.resize(400, 440);
    view.show();
    turn();
    auto* card = static_cast<PresetCard*>(view.rows().at(0)->content());
    EXPECT_EQ(card->summaryRow()->shownApps(), (std::vector<std::string>{"Discord", "Slack"}));

    store.deleteCategory(mine.id);
    turn();
    EXPECT_EQ(card->summaryRow()->shownApps(), (std::vector<std::string>{"Slack"}));
    EXPECT_EQ(card->summaryRow()->shownSitesText(), "and 1 site");

    card->startKey()->click();
    ASSERT_NE(view.startSheet(), nullptr);
    EXPECT_EQ(view.startSheet()->accessibleName(), "Evening");
    EXPECT_TRUE(view.startSheet()->goal().isEmpty()) << "the sheet starts with no goal";
    view.startSheet()->field()->edit()->setText(QStringLiteral("Inbox zero"));
    view.startSheet()->start();
    turn();
    ASSERT_TRUE(manager().currentSession());
    EXPECT_EQ(manager().currentSession()->blockedApps, (std::vector<std::string>{"Slack"}));
    EXPECT_EQ(manager().currentSession()->blockedWebsites,
              (std::vector<std::string>{"example.com"}));
    EXPECT_TRUE(manager().currentSession()->blockCategories.empty());
    EXPECT_EQ(manager().savedPresets().at(0).categoryIDs, (std::vector<std::string>{mine.id}))
        << "the preset keeps the identifier";
}

TEST_F(PresetsTest, ACategoryEditedAfterSavingIsTakenAsItIsWhenStarting) {
    CategoryStore& store = CategoryStore::shared();
    const std::string gaming = "Gaming";
    storePresets({preset("Games off", {gaming})});
    PresetsView view(manager(), store);
    view.resize(400, 440);
    view.show();
    turn();
    store.setApps({"Steam", "Zoom"}, gaming);
    turn();
    view.select(manager().savedPresets().at(0));
    ASSERT_NE(view.startSheet(), nullptr);
    view.startSheet()->field()->edit()->setText(QStringLiteral("Study"));
    view.startSheet()->start();
    turn();
    ASSERT_TRUE(manager().currentSession());
    const FocusSession& s = *manager().currentSession();
    EXPECT_EQ(s.goal, "Study");
    EXPECT_EQ(s.duration, 2700);
    ASSERT_EQ(s.blockCategories.size(), 1u);
    EXPECT_EQ(*store.category(gaming), s.blockCategories[0]);
    EXPECT_EQ(
        std::set<std::string>(s.blockCategories[0].apps.begin(), s.blockCategories[0].apps.end()),
        (std::set<std::string>{"Steam", "Zoom"}));
}

TEST_F(PresetsTest, DeleteRemovesTwinsAndACancelledSheetStartsNothing) {
    const Uuid source = Uuid::generate();
    storePresets(
        {preset("A", {}, {}, {}, source), preset("B", {}), preset("A again", {}, {}, {}, source)});
    PresetsView view(manager(), CategoryStore::shared());
    view.resize(400, 440);
    view.show();
    turn();
    EXPECT_EQ(names(view), (std::vector<std::string>{"A", "B", "A again"}));

    view.select(manager().savedPresets().at(1));
    view.startSheet()->cancelKey()->click();
    turn();
    EXPECT_EQ(view.startSheet(), nullptr);
    EXPECT_FALSE(manager().currentSession());
    EXPECT_EQ(manager().savedPresets().size(), 3u);

    SwipeActionsContainer* row = view.rows().at(0);
    ASSERT_EQ(row->actions().size(), 1u);
    EXPECT_EQ(row->actions()[0].title, "Delete");
    EXPECT_TRUE(row->actions()[0].isDestructive);
    pressKey(row, 0);
    animate(2);
    EXPECT_EQ(names(view), (std::vector<std::string>{"B"}));
    EXPECT_EQ(manager().savedPresets().size(), 1u);
}
