#include "ScreensFixture.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/ActiveSession/ActiveSessionView.h"
#include "Tolvin/Views/ActiveSession/ControlButton.h"
#include "Tolvin/Views/ActiveSession/CrossFadeText.h"
#include "Tolvin/Views/ActiveSession/ExtendFloater.h"
#include "Tolvin/Views/ActiveSession/GoalText.h"
#include "Tolvin/Views/ActiveSession/PauseLamps.h"
#include "Tolvin/Views/ActiveSession/TimerDial.h"
#include "Tolvin/Views/AppIcons/AppIconStack.h"
#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/AppPicker/AppPickerList.h"
#include "Tolvin/Views/AppPicker/AppPickerRow.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"
#include "Tolvin/Views/HeaderView.h"
#include "Tolvin/Views/SceneTransition.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/StartSession/CategoryButton.h"
#include "Tolvin/Views/StartSession/DurationButton.h"
#include "Tolvin/Views/StartSession/GoalField.h"
#include "Tolvin/Views/StartSession/StartSessionView.h"
#include "Tolvin/Views/StatusBadge.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

using namespace tolvin;
using namespace tolvin::testing;
using P = Instrument::Palette;

namespace {

// Signal counter without QtTest.
template <typename Sender, typename... Args> struct Spy {
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
    Spy(Sender* sender, void (Sender::*signal)(Args...)) {
        QObject::connect(sender, signal, sender,
                         [this](Args... args) { calls.emplace_back(args...); });
    }
    int count() const { return int(calls.size()); }
};

void pressReturn(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &press);
}

class ScreensTest : public ScreensFixture {};

std::optional<FocusSession> stored(TestPlatform& tp) {
    const auto data = tp.defaults.dataForKey("currentSession");
    return data ? decodeSession(*data) : std::nullopt;
}

} // namespace

TEST_F(ScreensTest, TheBadgeFollowsTheSession) {
    FocusView view(manager(), CategoryStore::shared());
    view.show();
    auto word = [&] { return StatusBadge::word(view.header()->status()); };
    EXPECT_EQ(word(), "Ready");
    EXPECT_FALSE(view.header()->badge()->lamp()->isBreathing());
    EXPECT_NE(view.startSessionView(), nullptr);

    manager().startSession(plan("Write", 1500));
    turn();
    EXPECT_EQ(word(), "Focusing");
    EXPECT_TRUE(view.header()->badge()->lamp()->isBreathing());
    EXPECT_EQ(view.header()->badge()->lamp()->color(), P::success());
    EXPECT_NE(view.activeSessionView(), nullptr);

    manager().pauseSession();
    turn();
    EXPECT_EQ(word(), "Paused");
    EXPECT_FALSE(view.header()->badge()->lamp()->isBreathing());
    EXPECT_NE(view.activeSessionView(), nullptr) << "a paused session keeps the running screen";

    manager().stopSession();
    turn();
    EXPECT_EQ(word(), "Ready");
    EXPECT_EQ(view.activeSessionView(), nullptr);
}

TEST_F(ScreensTest, ACurrentSessionThatIsNotActiveCountsAsNone) {
    FocusSession s = plan("Write", 600);
    s.isActive = false;
    tp.defaults.set("currentSession", *encodeJson(s));
    FocusView view(manager(), CategoryStore::shared());
    EXPECT_EQ(view.status(), SessionStatus::ready);
    EXPECT_NE(view.startSessionView(), nullptr);
}

TEST_F(ScreensTest, TheTabThatStartedASessionComesBackWhenItEnds) {
    FocusView view(manager(), CategoryStore::shared());
    view.show();
    view.selectTab(FocusTab::history);
    manager().startSession(plan("Write", 60));
    turn();
    animate(0.1);
    ASSERT_NE(view.activeSessionView(), nullptr);
    advance(61);
    animate(1);
    EXPECT_EQ(view.selectedTab(), FocusTab::history);
    EXPECT_EQ(view.activeSessionView(), nullptr);
    EXPECT_EQ(view.startSessionView(), nullptr) << "the history tab, not the start form";
}

TEST_F(ScreensTest, ThePauseKeyThroughTwoPauses) {
    manager().startSession(plan("Write", 1500));
    ActiveSessionView screen(manager());
    screen.show();
    struct Step {
        const char* label;
        const char* symbol;
        int lamps;
        bool enabled;
        QColor colour;
    };
    auto expect = [&](const Step& s) {
        turn();
        animate(1);
        SCOPED_TRACE(s.label);
        EXPECT_EQ(screen.pauseKey()->accessibilityLabel(), s.label);
        EXPECT_EQ(screen.pauseKey()->toolTip(), s.label);
        EXPECT_EQ(screen.pauseSymbol(), s.symbol);
        EXPECT_EQ(screen.pauseLamps()->count(), s.lamps);
        EXPECT_EQ(screen.pauseLamps()->shownLamps(), s.lamps);
        EXPECT_EQ(screen.pauseKey()->isEnabled(), s.enabled);
        EXPECT_EQ(screen.pauseColor(), s.colour);
    };
    expect({"Pause, 2 left", "pause", 2, true, P::amber()});
    screen.pauseKey()->click();
    expect({"Resume", "play", 1, true, P::amber()});
    EXPECT_EQ(screen.caption()->text(), "You were focusing on");
    screen.pauseKey()->click();
    expect({"Pause, 1 left", "pause", 1, true, P::amber()});
    screen.pauseKey()->click();
    expect({"Resume", "play", 0, true, P::amber()});
    screen.pauseKey()->click();
    expect({"No pauses left", "pause", 0, false, P::labelFaint()});
}

TEST_F(ScreensTest, ThreeQuickPressesOfTheAddKey) {
    manager().startSession(plan("Write", 1500));
    ActiveSessionView screen(manager());
    screen.show();
    haptics.performed.clear();
    for (int i = 0; i < 3; ++i) {
        screen.addKey()->click();
        animate(0.1);
        EXPECT_LT(screen.floater()->y(), 0.5) << "the floater starts again from the bottom";
    }
    EXPECT_EQ(screen.extendCount(), 3);
    EXPECT_EQ(manager().currentSession()->duration, 1500 + 900);
    EXPECT_EQ(levelChangeHaptics(), 3);
    animate(2);
    EXPECT_FALSE(screen.floater()->isPlaying());
}

TEST_F(ScreensTest, AGoalIsCutAtTheThirdLine) {
    GoalText goal;
    goal.setText(QStringLiteral("Write the long quarterly report for the board and then review "
                                "every single chapter of it twice over before the deadline"));
    const QStringList lines = goal.lines(200);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    goal.setText(QStringLiteral("Write"));
    EXPECT_EQ(goal.lines(200), QStringList{QStringLiteral("Write")});
}

TEST_F(ScreensTest, AZeroDurationGivesNoProgress) {
    manager().startSession(plan("Write", 0));
    ActiveSessionView screen(manager());
    EXPECT_EQ(screen.dial()->values().progress, 0);
}

TEST_F(ScreensTest, DurationPhrases) {
    const std::pair<double, const char*> rows[] = {
        {300, "5 minutes"}, {60, "1 minute"},  {59, "0 minutes"}, {1500, "25 minutes"},
        {3600, "1 hour"},   {7200, "2 hours"}, {3659, "1 hour"},  {5400, "1h 30m"}};
    for (const auto& [seconds, phrase] : rows) {
        EXPECT_EQ(TimerDial::durationPhrase(seconds), phrase) << seconds;
    }
}

TEST_F(ScreensTest, TheDialsTextsAndShrinkingTime) {
    TimerDial dial;
    dial.setValues({1500, 0, 1500, false, 0});
    EXPECT_EQ(dial.timeText(), "25:00");
    EXPECT_EQ(dial.caption(), "of 25 minutes");
    EXPECT_EQ(dial.timeFontSize(), 42);
    dial.setValues({3 * 3600 + 5, 0.1, 4 * 3600, false, 0});
    EXPECT_EQ(dial.timeText(), "3:00:05");
    EXPECT_LE(dial.timeFontSize(), 42);
    EXPECT_GE(dial.timeFontSize(), 42 * 0.7);
    dial.setValues({600, 0.5, 1500, true, 95});
    EXPECT_EQ(dial.caption(), "Paused for 1:35");
}

TEST_F(ScreensTest, TheArcWaitsThenSweepsAndAShortArcIsFaint) {
    TimerDial dial;
    dial.setValues({750, 0.5, 1500, false, 0});
    dial.show();
    animate(0.4);
    EXPECT_EQ(dial.arcProgress(), 0);
    EXPECT_EQ(dial.lengthFade(), 0);
    animate(3);
    EXPECT_NEAR(dial.arcProgress(), 0.5, 0.01);
    EXPECT_EQ(dial.lengthFade(), 1);
    dial.setValues({750, 0.01, 1500, false, 0});
    animate(3);
    EXPECT_NEAR(dial.lengthFade(), 93 * 2 * M_PI * 0.01 / 14, 0.01);
}

TEST_F(ScreensTest, ADialShownDuringAPauseBreathesAtOnce) {
    TimerDial dial;
    dial.setValues({600, 0.5, 1500, true, 100});
    dial.show();
    EXPECT_TRUE(dial.isBreathing());
    dial.hide();
    EXPECT_FALSE(dial.isBreathing()) << "nothing pulses behind a closed popover";
}

TEST_F(ScreensTest, OnlyTheChangedDigitsOfTheTimeRollAndAHiddenDialSettles) {
    TimerDial dial;
    dial.setValues({750, 0.5, 1500, false, 0});
    dial.show();
    dial.setValues({749, 0.5, 1500, false, 0});
    const NumericTextTransition& roll = dial.timeRoll();
    ASSERT_TRUE(roll.isRolling());
    EXPECT_EQ(roll.previous(), "12:30");
    // "12:30" to "12:29": the minutes and the colon stay put.
    const bool expected[] = {false, false, false, true, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(roll.rolls(i), expected[i]) << i;
    }
    animate(2);
    EXPECT_FALSE(roll.isRolling());
    dial.setValues({748, 0.5, 1500, false, 0});
    EXPECT_TRUE(roll.isRolling());
    dial.hide();
    EXPECT_FALSE(roll.isRolling()) << "nothing rolls behind a closed popover";
    dial.setValues({747, 0.5, 1500, false, 0});
    EXPECT_FALSE(roll.isRolling());
}

TEST_F(ScreensTest, APauseBlendsTheDialsTextsOnTheGivenSpringOnlyWhileShown) {
    TimerDial dial;
    const auto scene = Animation::springing(Instrument::Motion::scene);
    dial.setValues({750, 0.5, 1500, false, 0});
    dial.show();
    dial.setValues({750, 0.5, 1500, true, 100}, scene);
    EXPECT_LT(dial.pauseBlend(), 0.01);
    animate(0.2);
    EXPECT_GT(dial.pauseBlend(), 0.2);
    EXPECT_LT(dial.pauseBlend(), 1);
    animate(3);
    EXPECT_EQ(dial.pauseBlend(), 1);
    dial.setValues({750, 0.5, 1500, false, 0});
    EXPECT_EQ(dial.pauseBlend(), 1) << "no animation given: at once";
    dial.setValues({750, 0.5, 1500, true, 100}, scene);
    dial.hide();
    EXPECT_EQ(dial.pauseBlend(), 1) << "nothing blends behind a closed popover";
}

TEST_F(ScreensTest, TheGoalSheetTrimsAndRefusesBlanks) {
    QWidget host;
    host.resize(400, 578);
    GoalInputSheet* sheet =
        GoalInputSheet::present(&host, QStringLiteral("Focus again"), 5400, QStringLiteral("   "));
    host.show();
    Spy started(sheet, &GoalInputSheet::started);
    Spy cancelled(sheet, &GoalInputSheet::cancelled);
    EXPECT_FALSE(sheet->startKey()->isEnabled());
    pressReturn(sheet->field()->edit());
    EXPECT_EQ(started.count(), 0);
    sheet->field()->setText(QStringLiteral("  Write the  post \n"));
    EXPECT_TRUE(sheet->startKey()->isEnabled());
    pressReturn(sheet->field()->edit());
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(std::get<0>(started.calls[0]), "Write the  post");
    sheet->cancelKey()->click();
    EXPECT_EQ(cancelled.count(), 1);
    sheet->dismiss();
}

TEST_F(ScreensTest, ABlankGoalShakesTheFieldAndStartsNothing) {
    StartSessionView form(manager(), CategoryStore::shared());
    form.show();
    form.goalField()->setText(QStringLiteral("  \n "));
    form.startSession();
    form.startKey()->click();
    EXPECT_EQ(form.missingGoalNudges(), 2);
    EXPECT_EQ(form.goalField()->shakes(), 2);
    EXPECT_EQ(form.goalField()->text(), "  \n ");
    EXPECT_FALSE(manager().currentSession());
}

TEST_F(ScreensTest, TheStartedSessionInItsStoredForm) {
    CategoryStore& store = CategoryStore::shared();
    const auto& categories = store.categories();
    ASSERT_GE(categories.size(), 3u);
    StartSessionView form(manager(), store);
    form.goalField()->setText(QStringLiteral("  Write  the report "));
    form.chooseDuration(2700);
    form.toggleCategory(categories[2].id);
    form.toggleCategory(categories[0].id);
    form.setCustomApps({"Slack"});
    form.startSession();
    const auto s = stored(tp);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->goal, "Write  the report");
    EXPECT_EQ(s->duration, 2700);
    EXPECT_EQ(s->blockedApps, std::vector<std::string>{"Slack"});
    ASSERT_EQ(s->blockCategories.size(), 2u);
    EXPECT_EQ(s->blockCategories[0].id, categories[0].id) << "store order";
    EXPECT_EQ(s->blockCategories[1].id, categories[2].id);
    EXPECT_EQ(s->pauseCount, 0);
    EXPECT_TRUE(s->isActive);
}

TEST_F(ScreensTest, ChipsGiveOneSelectionHapticPerChange) {
    CategoryStore& store = CategoryStore::shared();
    StartSessionView form(manager(), store);
    form.durationButtons()[2]->click(); // 25m, already chosen
    EXPECT_EQ(selectionHaptics(), 0);
    form.durationButtons()[0]->click();
    EXPECT_EQ(selectionHaptics(), 1);
    EXPECT_EQ(form.selectedDuration(), 300);
    EXPECT_TRUE(form.durationButtons()[0]->isSelected());
    EXPECT_FALSE(form.durationButtons()[2]->isSelected());
    form.categoryButtons()[1]->click();
    form.categoryButtons()[1]->click();
    EXPECT_EQ(selectionHaptics(), 3);
    EXPECT_TRUE(form.selectedCategories().empty());
}

TEST_F(ScreensTest, ACategoryDeletedMeanwhileLeavesGridAndSession) {
    CategoryStore& store = CategoryStore::shared();
    const BlockCategory own = store.addCategory();
    StartSessionView form(manager(), store);
    turn();
    form.toggleCategory(own.id);
    const auto before = form.categoryButtons().size();
    store.deleteCategory(own.id);
    turn();
    EXPECT_EQ(form.categoryButtons().size(), before - 1);
    form.goalField()->setText(QStringLiteral("Write"));
    form.startSession();
    for (const auto& c : manager().currentSession()->blockCategories) {
        EXPECT_NE(c.id, own.id);
    }
}

TEST_F(ScreensTest, CategoryDisplayNames) {
    const std::pair<const char*, const char*> rows[] = {
        {"   ", "Untitled category"}, {"", "Untitled category"}, {" Games\n", "Games"}};
    for (const auto& [name, shown] : rows) {
        BlockCategory c;
        c.name = name;
        EXPECT_EQ(CategoryButton::displayName(c), shown);
    }
}

TEST_F(ScreensTest, TheCustomAppsKeyShowsAtMostSixIcons) {
    StartSessionView form(manager(), CategoryStore::shared());
    form.show();
    EXPECT_FALSE(form.customAppsKey()->isOn());
    EXPECT_EQ(form.customAppsKey()->accessibleName(), "Block specific apps");
    form.setCustomApps({"g", "B", "a", "C", "d", "e", "f"});
    EXPECT_TRUE(form.customAppsKey()->isOn());
    EXPECT_EQ(form.appIconStack()->appNames(),
              (std::vector<std::string>{"B", "C", "a", "d", "e", "f"}));
    EXPECT_EQ(form.moreAppsText(), "and 1 more");
    form.setCustomApps({"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(form.moreAppsText(), "");
    EXPECT_EQ(form.appIconStack()->appNames().size(), 6u);
}

TEST_F(ScreensTest, BlockedAppsReadAsAnEnglishList) {
    EXPECT_EQ(StartSessionView::customAppsAccessibilityLabel({"Slack"}), "Blocking Slack");
    EXPECT_EQ(StartSessionView::customAppsAccessibilityLabel({"Slack", "Discord"}),
              "Blocking Discord and Slack");
    EXPECT_EQ(StartSessionView::customAppsAccessibilityLabel({"Slack", "Discord", "Mail"}),
              "Blocking Discord, Mail, and Slack");
}

TEST_F(ScreensTest, IconStackOverlap) {
    AppIconStack stack({"A", "B", "C"}, 20);
    EXPECT_NEAR(stack.iconLeft(1) - stack.iconLeft(0), 14.6, 1e-9);
    EXPECT_EQ(stack.nameAt({16, 10}), "A") << "the first icon lies on top";
    EXPECT_EQ(stack.nameAt({36, 10}), "C");
}

// Icons rendered into a 2x image keep every device pixel of a 2x icon, the
// stack's as well as a single view's: nothing is drawn at 1x and scaled up.
TEST_F(ScreensTest, IconsKeepTheirDevicePixels) {
    struct Striped : ApplicationIconProvider {
        QIcon iconForFile(const std::string&) const override {
            QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    image.setPixel(x, y, x % 2 ? 0xff000000 : 0xffffffff);
                }
            }
            return QIcon(QPixmap::fromImage(image));
        }
        QIcon iconForRunningApplication(const RunningApplication&) const override { return {}; }
    } striped;
    tp.platform.applicationIcons = &striped;
    folders.add("/Applications", "Striped.app");
    AppIconView view("Striped");
    view.resize(20, 20);
    AppIconStack stack({"Striped", "Striped"}, 20);
    const std::pair<const char*, QWidget*> widgets[] = {{"view", &view}, {"stack", &stack}};
    for (const auto& [name, widget] : widgets) {
        widget->show();
        const QImage image = render(*widget);
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(image.pixel(x, 20), x % 2 ? 0xff000000 : 0xffffffff) << name << " x " << x;
        }
        widget->hide();
    }
    tp.platform.applicationIcons = &icons;
}

TEST_F(ScreensTest, IconLookupOrder) {
    folders.add("/Applications", "Both.app");
    folders.add("/home/user/Applications", "Both.app");
    folders.add("/System/Applications", "System.app");
    workspace.launch(std::string("Runner"));
    icons.asked.clear();
    EXPECT_FALSE(AppIconView::findAppIcon("Both").isNull());
    EXPECT_FALSE(AppIconView::findAppIcon("System").isNull());
    EXPECT_FALSE(AppIconView::findAppIcon("Runner").isNull());
    EXPECT_TRUE(AppIconView::findAppIcon("Nowhere").isNull());
    EXPECT_EQ(icons.asked,
              (std::vector<std::string>{"/Applications/Both.app", "/System/Applications/System.app",
                                        "running:Runner"}));
    EXPECT_TRUE(AppIconView::appExists("System"));
    EXPECT_TRUE(AppIconView::appExists("Runner"));
    EXPECT_FALSE(AppIconView::appExists("Nowhere"));
    EXPECT_FALSE(AppIconView::appExists(""));
}

class AppPickerTest : public ScreensFixture {
protected:
    void SetUp() override {
        folders.add("/System/Applications", "Firefox.app");
        folders.add("/System/Applications", "Text Editor.app");
        folders.add("/System/Applications", "Slack.app");
        folders.add("/home/user/Applications", "Slack.app");
    }
    static std::vector<std::string> shownNames(const AppPickerSheet& sheet) {
        return sheet.list()->shownNames();
    }
};

TEST_F(AppPickerTest, NothingChosen) {
    AppPickerSheet sheet({});
    sheet.show();
    EXPECT_FALSE(sheet.list()->selectedHeadingShown());
    EXPECT_FALSE(sheet.list()->otherHeadingShown());
    EXPECT_EQ(shownNames(sheet),
              (std::vector<std::string>{"Firefox", "Slack", "Slack", "Text Editor"}));
    EXPECT_EQ(sheet.countLabel()->text(), "No apps selected");
    EXPECT_FALSE(sheet.clearKey()->isEnabled());
}

TEST_F(AppPickerTest, TogglingWritesThroughAndRowsStayInPlace) {
    AppPickerSheet sheet({"Zed"});
    Spy changed(&sheet, &AppPickerSheet::selectionChanged);
    sheet.show();
    EXPECT_TRUE(sheet.list()->selectedHeadingShown());
    EXPECT_TRUE(sheet.list()->otherHeadingShown());
    EXPECT_EQ(shownNames(sheet).front(), "Zed") << "a chosen name that is not installed";
    sheet.list()->shownRow(2)->click(); // the first of the two Slack rows
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(sheet.selectedApps().contains("Slack"));
    EXPECT_TRUE(sheet.list()->shownRow(2)->isSelected());
    EXPECT_TRUE(sheet.list()->shownRow(3)->isSelected()) << "both rows of the name";
    EXPECT_EQ(shownNames(sheet),
              (std::vector<std::string>{"Zed", "Firefox", "Slack", "Slack", "Text Editor"}));
    EXPECT_EQ(sheet.countLabel()->text(), "2 apps selected");
    EXPECT_TRUE(sheet.countLabel()->roll().isRolling()) << "the count rolls to its new number";
    animate(3);
    EXPECT_FALSE(sheet.countLabel()->roll().isRolling());
    sheet.clearKey()->click();
    EXPECT_TRUE(sheet.selectedApps().empty());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(selectionHaptics(), 2);
    EXPECT_EQ(shownNames(sheet).size(), 5u) << "rows stay where they are";
}

TEST_F(AppPickerTest, Search) {
    AppPickerSheet sheet({"Firefox"});
    sheet.show();
    sheet.setSearchText(QStringLiteral("SLA"));
    EXPECT_EQ(shownNames(sheet), (std::vector<std::string>{"Slack", "Slack"}));
    EXPECT_FALSE(sheet.list()->selectedHeadingShown()) << "a heading goes with its last row";
    sheet.setSearchText(QStringLiteral(" "));
    EXPECT_EQ(shownNames(sheet), std::vector<std::string>{"Text Editor"});
    sheet.setSearchText(QStringLiteral("xyz"));
    EXPECT_TRUE(shownNames(sheet).empty());
    EXPECT_EQ(sheet.list()->noMatchText(), QStringLiteral("No apps match \u201Cxyz\u201D"));
    EXPECT_FALSE(sheet.clearSearchKey()->isHidden());
    sheet.clearSearchKey()->click();
    EXPECT_EQ(sheet.searchText(), "");
    EXPECT_EQ(shownNames(sheet).size(), 4u);
}

TEST_F(AppPickerTest, TheClearSearchKeyGrowsInAndShrinksAway) {
    AppPickerSheet sheet({});
    sheet.show();
    sheet.setSearchText(QStringLiteral("S"));
    EXPECT_FALSE(sheet.clearSearchKey()->isHidden());
    EXPECT_LT(sheet.clearSearchPresence(), 0.01);
    animate(2);
    EXPECT_DOUBLE_EQ(sheet.clearSearchPresence(), 1);
    sheet.setSearchText(QStringLiteral("Sl"));
    sheet.setSearchText({});
    EXPECT_FALSE(sheet.clearSearchKey()->isHidden()) << "it shrinks away first";
    animate(2);
    EXPECT_TRUE(sheet.clearSearchKey()->isHidden());
    sheet.setSearchText(QStringLiteral("S"));
    sheet.hide();
    EXPECT_DOUBLE_EQ(sheet.clearSearchPresence(), 1) << "nothing moves behind a closed sheet";
}

TEST_F(AppPickerTest, NoApplicationsShowsNothing) {
    folders.folders.clear();
    AppPickerSheet sheet({});
    sheet.show();
    sheet.setSearchText(QStringLiteral("x"));
    EXPECT_EQ(sheet.list()->noMatchText(), "");
}

TEST_F(AppPickerTest, TheFormsKeyFollowsThePicker) {
    QWidget popover;
    StartSessionView form(manager(), CategoryStore::shared(), &popover);
    popover.show();
    form.customAppsKey()->click();
    AppPickerSheet* picker = form.appPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->parentWidget(), &popover);
    picker->toggleApp("Firefox");
    EXPECT_EQ(form.customApps(), std::set<std::string>{"Firefox"});
    picker->doneKey()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.appPicker(), nullptr);
    EXPECT_EQ(form.customApps(), std::set<std::string>{"Firefox"});
}

TEST_F(ScreensTest, NothingAnimatesBehindAClosedPopover) {
    manager().startSession(plan("Write", 1500));
    FocusView view(manager(), CategoryStore::shared());
    view.show();
    animate(3);
    manager().pauseSession();
    turn();
    animate(1);
    EXPECT_GT(AnimationClock::shared().activeCount(), 0) << "the lamp and the arc breathe";
    view.hide();
    animate(2);
    EXPECT_EQ(AnimationClock::shared().activeCount(), 0);
}

TEST_F(ScreensTest, TheSceneChangeFadesOutThenRisesIn) {
    FocusView view(manager(), CategoryStore::shared());
    view.show();
    QWidget* tabs = view.scene();
    manager().startSession(plan("Write", 1500));
    turn();
    QWidget* running = view.scene();
    ASSERT_NE(running, tabs);
    auto* arriving = dynamic_cast<SceneTransition*>(running->graphicsEffect());
    auto* leaving = dynamic_cast<SceneTransition*>(tabs->graphicsEffect());
    ASSERT_TRUE(arriving && leaving);
    animate(0.1);
    EXPECT_EQ(arriving->presence(), 0) << "the new scene waits 0.12 s";
    EXPECT_EQ(arriving->offset(), 8);
    EXPECT_GT(leaving->presence(), 0);
    QPointer<QWidget> old(tabs);
    animate(0.05);
    EXPECT_TRUE(old.isNull()) << "the old scene is gone after 0.12 s";
    animate(2);
    EXPECT_EQ(running->graphicsEffect(), nullptr) << "in place, it paints plainly again";
}

TEST_F(AppPickerTest, RowsAreMadeAsTheyComeIntoView) {
    for (int i = 0; i < 300; ++i) {
        folders.add("/Applications", "App " + std::to_string(1000 + i) + ".app");
    }
    AppPickerSheet sheet({});
    sheet.show();
    EXPECT_EQ(shownNames(sheet).size(), 304u);
    const int made = sheet.list()->madeRows();
    EXPECT_LT(made, 40) << "a screenful and a little more";
    sheet.list()->setViewport(150 * 52, 460);
    EXPECT_GT(sheet.list()->madeRows(), made);
    EXPECT_EQ(sheet.list()->shownRow(299)->appName(), "App 1299");
}
