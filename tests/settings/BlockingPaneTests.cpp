#include "SettingsFixture.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/SettingsWindow.h"
#include "Tolvin/Views/AppIcons/AppIconStack.h"
#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"
#include "Tolvin/Views/Presets/BlockedSummaryRow.h"
#include "Tolvin/Views/Settings/BlockingSettingsPane.h"
#include "Tolvin/Views/Settings/CategoryPage.h"
#include "Tolvin/Views/Settings/PageSlide.h"
#include "Tolvin/Views/Settings/RowEdit.h"
#include "Tolvin/Views/Settings/SettingsControls.h"
#include "Tolvin/Views/Settings/SettingsView.h"
#include "Tolvin/Views/Settings/SiteField.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/HeadShake.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/RowPresence.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <set>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class BlockingTest : public SettingsTest {
protected:
    BlockingTest() {
        folders.add("/Applications", "Calibre.app");
        AppIconView::resetForTesting();
    }
    ~BlockingTest() override {
        pane.reset();
        window.reset();
        manager.reset();
        AppIconView::resetForTesting();
    }
    CategoryStore& store() { return CategoryStore::shared(); }
    // A size change climbs one level of nested layouts per turn.
    static void laidOut() {
        for (int i = 0; i < 4; ++i) {
            nextTurn();
        }
    }
    BlockingSettingsPane& makePane(FocusManager* focus = nullptr) {
        pane = std::make_unique<BlockingSettingsPane>(focus);
        pane->resize(480, 900);
        pane->show();
        nextTurn();
        return *pane;
    }
    // A window with the blocking pane, shown and active (focus works in it).
    BlockingSettingsPane& openWindow() {
        tp.defaults.set(SettingsView::kPaneKey, std::string("blocking"));
        window = std::make_unique<SettingsWindow>();
        window->present();
        QApplication::setActiveWindow(window.get());
        nextTurn();
        return *static_cast<BlockingSettingsPane*>(window->view()->paneContent());
    }
    FocusManager& focusManager() {
        if (!manager) {
            manager = std::make_unique<FocusManager>(tp.platform);
        }
        return *manager;
    }
    std::string userCategory(const std::string& name, std::vector<std::string> sites = {}) {
        const auto id = store().addCategory().id;
        store().rename(id, name);
        for (const auto& site : sites) {
            store().addWebsite(site, id);
        }
        return id;
    }

    std::unique_ptr<FocusManager> manager;
    std::unique_ptr<BlockingSettingsPane> pane;
    std::unique_ptr<SettingsWindow> window;
};

// ---- The list

TEST_F(BlockingTest, BuiltInsArePlainRowsAndUserCategoriesSwipeToDelete) {
    const auto mine = userCategory("Deep work");
    BlockingSettingsPane& p = makePane();
    ASSERT_EQ(p.rows().size(), 7u);
    for (const BlockCategory& builtIn : BlockCategory::builtIns()) {
        EXPECT_NE(p.row(builtIn.id), nullptr);
        EXPECT_EQ(p.swipeRow(builtIn.id), nullptr) << builtIn.name;
    }
    auto* swipe = dynamic_cast<SwipeActionsContainer*>(p.swipeRow(mine));
    ASSERT_NE(swipe, nullptr);
    ASSERT_EQ(swipe->actions().size(), 1u);
    EXPECT_EQ(swipe->actions()[0].title, QStringLiteral("Delete"));
    EXPECT_TRUE(swipe->actions()[0].isDestructive);
    EXPECT_EQ(p.rows().back()->categoryID(), mine);

    // Deleting from the swipe asks nothing and leaves presets alone.
    FocusSession session;
    session.blockCategories = {*store().category(mine)};
    focusManager().savePreset(session);
    swipe->actions()[0].action();
    nextTurn();
    EXPECT_FALSE(store().category(mine));
    EXPECT_EQ(p.row(mine), nullptr);
    EXPECT_EQ(focusManager().savedPresets().at(0).categoryIDs, std::vector<std::string>{mine});
}

TEST_F(BlockingTest, ADeletedRowFadesOutWhileTheRowsBelowMoveUp) {
    const auto a = userCategory("A");
    const auto b = userCategory("B");
    BlockingSettingsPane& p = openWindow();
    const QRect gone = p.swipeRow(a)->geometry();
    p.deleteCategory(a);
    nextTurn();
    settle(0.1);
    auto* leaving = descendant<RowLeaving>(&p);
    ASSERT_NE(leaving, nullptr);
    EXPECT_EQ(leaving->geometry(), gone);
    EXPECT_GT(leaving->presence(), 0);
    EXPECT_LT(leaving->presence(), 1);
    const int movingY = p.swipeRow(b)->y();
    const int keyY = p.newCategoryKey()->y();
    EXPECT_GT(movingY, gone.y());
    settle();
    EXPECT_EQ(descendant<RowLeaving>(&p), nullptr);
    EXPECT_EQ(descendant<RowShift>(&p), nullptr);
    EXPECT_EQ(p.swipeRow(b)->y(), gone.y()) << "B takes A's place";
    EXPECT_LT(p.newCategoryKey()->y(), keyY);
    EXPECT_LT(p.swipeRow(b)->y(), movingY);
}

TEST_F(BlockingTest, ARemovedSiteRowFadesAndShrinksWhileTheRowsBelowMoveUp) {
    const auto mine = userCategory("Mine", {"a.com", "b.com", "c.com"});
    BlockingSettingsPane& p = openWindow();
    p.open(mine);
    settle();
    CategoryPage* page = p.page();
    ASSERT_NE(page, nullptr);
    auto site = [page](const char* id) {
        return page->findChild<QWidget*>(QString::fromLatin1(id));
    };
    const QPoint gone = site("site:b.com")->mapTo(page, QPoint());
    dynamic_cast<SwipeActionsContainer*>(site("site:b.com"))->actions()[0].action();
    nextTurn();
    settle(0.1);
    auto* leaving = descendant<RowLeaving>(page);
    ASSERT_NE(leaving, nullptr);
    EXPECT_EQ(leaving->pos(), gone);
    EXPECT_GT(leaving->presence(), 0);
    EXPECT_LT(leaving->presence(), 1);
    const int movingY = site("site:c.com")->mapTo(page, QPoint()).y();
    EXPECT_GT(movingY, gone.y());
    settle();
    EXPECT_EQ(descendant<RowLeaving>(page), nullptr);
    EXPECT_EQ(descendant<RowShift>(page), nullptr);
    EXPECT_EQ(site("site:c.com")->mapTo(page, QPoint()), gone) << "c.com takes b.com's place";
}

// Removing an app moves the Websites section and the footer up with the app
// rows, on the spring; also when the last app goes and its list takes no room.
TEST_F(BlockingTest, RemovingAnAppMovesEverythingBelowOnTheSpring) {
    struct Case {
        std::set<std::string> apps;
        std::string removed;
    };
    for (const Case& c :
         {Case{{"Calibre", "Newsreader"}, "Calibre"}, Case{{"Calibre"}, "Calibre"}}) {
        SCOPED_TRACE(c.apps.size());
        const auto mine = userCategory("Mine", {"a.com"});
        store().setApps(c.apps, mine);
        BlockingSettingsPane& p = openWindow();
        p.open(mine);
        settle();
        CategoryPage* page = p.page();
        ASSERT_NE(page, nullptr);
        auto y = [page](QWidget* w) { return w->mapTo(page, QPoint()).y(); };
        const int field = y(page->siteField());
        const int footer = y(page->deleteKey());
        const int site = y(page->row("site:a.com"));
        dynamic_cast<SwipeActionsContainer*>(page->row("app:" + c.removed))->actions()[0].action();
        nextTurn();
        settle(0.08);
        laidOut();
        for (const int moving : {y(page->siteField()), y(page->deleteKey()) - footer + field,
                                 y(page->row("site:a.com")) - site + field}) {
            EXPECT_LT(moving, field);
            EXPECT_GT(moving, field - 52);
        }
        settle();
        laidOut();
        EXPECT_EQ(y(page->siteField()), field - 52);
        EXPECT_EQ(y(page->deleteKey()), footer - 52);
        EXPECT_EQ(y(page->row("site:a.com")), site - 52);
        window.reset();
        store().deleteCategory(mine);
    }
}

// "Restore defaults" brings a removed row back fading and growing in where it
// belongs, while the rows and the section below make room on the spring.
TEST_F(BlockingTest, RestoredRowsGrowInWhileTheRowsBelowMakeRoom) {
    const BlockCategory social = BlockCategory::builtIns().front();
    ASSERT_GE(social.apps.size(), 2u);
    ASSERT_FALSE(social.websites.empty());
    const std::string back = "app:" + social.apps.front();
    const std::string next = "app:" + social.apps[1];
    BlockingSettingsPane& p = openWindow();
    p.open(social.id);
    settle();
    CategoryPage* page = p.page();
    ASSERT_NE(page, nullptr);
    auto y = [page](QWidget* w) { return w->mapTo(page, QPoint()).y(); };
    const int place = y(page->row(back));
    const int nextPlace = y(page->row(next));
    const int field = y(page->siteField());
    store().removeApp(social.apps.front(), social.id);
    nextTurn();
    settle();
    laidOut();
    ASSERT_EQ(y(page->siteField()), field - 52);

    click(page->restoreKey());
    nextTurn();
    settle(0.08);
    laidOut();
    QWidget* restored = page->row(back);
    ASSERT_NE(restored, nullptr);
    auto* entering = dynamic_cast<RowPresence*>(restored->graphicsEffect());
    ASSERT_NE(entering, nullptr);
    EXPECT_GT(entering->presence(), 0);
    EXPECT_LT(entering->presence(), 1);
    EXPECT_EQ(y(restored), place) << "it grows in where it belongs";
    EXPECT_LT(y(page->row(next)), nextPlace);
    EXPECT_GT(y(page->row(next)), place);
    EXPECT_LT(y(page->siteField()), field);
    EXPECT_GT(y(page->siteField()), field - 52);
    settle();
    laidOut();
    EXPECT_EQ(restored->graphicsEffect(), nullptr);
    EXPECT_EQ(descendant<RowShift>(page), nullptr);
    EXPECT_EQ(y(page->row(next)), nextPlace);
    EXPECT_EQ(y(page->siteField()), field);
}

// A row restored at the end of its list shows whole as it grows in, and what
// lies below it makes room on the spring.
TEST_F(BlockingTest, ARowRestoredAtTheEndShowsWholeAsItGrowsIn) {
    const BlockCategory social = BlockCategory::builtIns().front();
    const std::string last = "app:" + social.apps.back();
    BlockingSettingsPane& p = openWindow();
    p.open(social.id);
    settle();
    CategoryPage* page = p.page();
    ASSERT_NE(page, nullptr);
    auto y = [page](QWidget* w) { return w->mapTo(page, QPoint()).y(); };
    const int place = y(page->row(last));
    const int key = y(page->addAppsKey());
    const int field = y(page->siteField());
    store().removeApp(social.apps.back(), social.id);
    nextTurn();
    settle();
    laidOut();
    ASSERT_EQ(y(page->addAppsKey()), key - 52);

    click(page->restoreKey());
    nextTurn();
    for (const double step : {0.0, 0.04, 0.08}) {
        SCOPED_TRACE(step);
        settle(step);
        laidOut();
        QWidget* restored = page->row(last);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(y(restored), place);
        // Nothing of it is cut off by its column.
        EXPECT_TRUE(restored->parentWidget()->rect().contains(restored->geometry()));
        EXPECT_LT(y(page->addAppsKey()), key);
        EXPECT_GE(y(page->addAppsKey()), key - 52);
        EXPECT_LT(y(page->siteField()), field);
        EXPECT_GE(y(page->siteField()), field - 52);
    }
    settle();
    laidOut();
    EXPECT_EQ(y(page->addAppsKey()), key);
    EXPECT_EQ(y(page->siteField()), field);
    EXPECT_EQ(descendant<RowShift>(page), nullptr);
}

TEST_F(BlockingTest, RowsShowTheTrimmedNameOrUntitledAndEmptyOrTheSummary) {
    const auto blank = userCategory("   ");
    const auto padded = userCategory("  Deep work \n");
    const auto sites = userCategory("Sites", {"example.com", "example.org"});
    BlockingSettingsPane& p = makePane();
    EXPECT_EQ(p.row(blank)->shownName(), QStringLiteral("Untitled category"));
    EXPECT_EQ(p.row(blank)->accessibleName(), QStringLiteral("Untitled category"));
    EXPECT_TRUE(p.row(blank)->showsEmpty());
    EXPECT_EQ(p.row(padded)->shownName(), QStringLiteral("Deep work"));
    EXPECT_FALSE(p.row(sites)->showsEmpty());
    EXPECT_TRUE(p.row(sites)->summary()->isVisible());
    auto* summary = dynamic_cast<BlockedSummaryRow*>(p.row(sites)->summary());
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->shownApps().empty());
    EXPECT_EQ(summary->shownSitesText(), QStringLiteral("2 sites"));
}

TEST_F(BlockingTest, ARowShowsAtMostFiveIconsOfInstalledApps) {
    std::set<std::string> apps = {"Not installed"};
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"}) {
        folders.add("/Applications", std::string(name) + ".app");
        apps.insert(name);
    }
    AppIconView::resetForTesting();
    const auto mine = userCategory("Many");
    store().setApps(apps, mine);
    BlockingSettingsPane& p = makePane();
    auto* summary = dynamic_cast<BlockedSummaryRow*>(p.row(mine)->summary());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->shownApps(),
              (std::vector<std::string>{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
    ASSERT_NE(summary->iconStack(), nullptr);
    EXPECT_EQ(summary->iconStack()->iconSize(), 18);
}

// A long name or domain is cut short on its one line; the row keeps to the
// pane's width with its summary, detail and chevron in view.
TEST_F(BlockingTest, LongNamesAreCutShortAndTheRowsKeepToThePane) {
    const QString longName =
        QStringLiteral("Everything I open when I should be writing ").repeated(4);
    const std::string longSite = "a-very-long-subdomain-for-testing.of-a-rather-long-domain."
                                 "example-with-a-long-name.org";
    const auto mine = userCategory(longName.toStdString(), {longSite});
    store().setApps({"Newsreader with a very long name that goes on and on and on and on"}, mine);
    BlockingSettingsPane& p = openWindow();
    laidOut();
    // In sight: within the window.
    auto rightEdge = [this](QWidget* w) {
        return w->mapTo(window.get(), QPoint(w->width(), 0)).x();
    };
    const int width = window->width();
    CategoryBlock* row = p.row(mine);
    ASSERT_NE(row, nullptr);
    EXPECT_LE(rightEdge(row), width);
    EXPECT_TRUE(row->shownName().endsWith(QChar(0x2026))) << row->shownName().toStdString();
    EXPECT_EQ(row->accessibleName(), longName.trimmed());
    ASSERT_NE(row->summary(), nullptr);
    EXPECT_LE(row->summary()->geometry().right(), row->width() - 14);
    // The name ends at least 10 + 12 + 10 points before the summary.
    EXPECT_LE(row->nameRect().right(), row->summary()->x() - 32);

    p.open(mine);
    settle();
    laidOut();
    CategoryPage* page = p.page();
    ASSERT_NE(page, nullptr);
    for (const std::string& id : {"site:" + longSite, "app:" + store().category(mine)->apps[0]}) {
        SCOPED_TRACE(id);
        QWidget* item = page->row(id);
        ASSERT_NE(item, nullptr);
        EXPECT_LE(rightEdge(item), width);
    }
    bool detailShown = false;
    for (auto* label : descendants<QLabel>(page->row("app:" + store().category(mine)->apps[0]))) {
        if (label->text() == QStringLiteral("Not on this Mac")) {
            detailShown = label->isVisible() && label->width() >= label->sizeHint().width();
        }
    }
    EXPECT_TRUE(detailShown);
}

TEST_F(BlockingTest, TheAccessibilityValueCountsAppsAndSitesExactly) {
    struct Case {
        std::size_t apps;
        std::size_t sites;
        const char* expected;
    };
    for (const Case c : {Case{1, 2, "1 app, 2 sites"}, Case{1, 1, "1 app, 1 site"},
                         Case{0, 0, "0 apps, 0 sites"}, Case{3, 0, "3 apps, 0 sites"}}) {
        BlockCategory category;
        category.apps.assign(c.apps, "App");
        category.websites.assign(c.sites, "example.com");
        EXPECT_EQ(CategoryBlock::accessibilitySummary(category), QString::fromUtf8(c.expected));
    }
    const auto mine = userCategory("Mine", {"example.com"});
    BlockingSettingsPane& p = makePane();
    EXPECT_EQ(p.row(mine)->accessibleDescription(), QStringLiteral("0 apps, 1 site"));
}

TEST_F(BlockingTest, TheFocusingNoteShowsOnlyWhileASessionIsActiveOrPaused) {
    EXPECT_EQ(makePane().focusingNote(), nullptr);
    EXPECT_EQ(makePane(&focusManager()).focusingNote(), nullptr);
    FocusSession session;
    session.duration = 600;
    focusManager().startSession(session);
    QLabel* note = makePane(&focusManager()).focusingNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(),
              QStringLiteral("You're focusing. Changes here apply from your next session."));
    focusManager().pauseSession();
    EXPECT_NE(makePane(&focusManager()).focusingNote(), nullptr);
    focusManager().stopSession();
}

TEST_F(BlockingTest, PressingARowClosesTheSwipedOneAndOpensItsPage) {
    const auto a = userCategory("A");
    const auto b = userCategory("B");
    BlockingSettingsPane& p = makePane();
    p.swipedCategoryID()->setValue(QString::fromStdString(a));
    click(p.row(b));
    nextTurn();
    ASSERT_NE(p.page(), nullptr);
    EXPECT_EQ(p.page()->categoryID(), b);
    EXPECT_FALSE(p.swipedCategoryID()->value().isValid());
    click(p.page()->backKey());
    nextTurn();
    EXPECT_EQ(p.page(), nullptr);
    EXPECT_FALSE(p.swipedCategoryID()->value().isValid());
    EXPECT_FALSE(dynamic_cast<SwipeActionsContainer*>(p.swipeRow(a))->isOpen());
}

TEST_F(BlockingTest, TheArrivingViewFadesInAsItMovesAndRestsLiveWhenDone) {
    const auto mine = userCategory("Mine", {"example.com"});
    BlockingSettingsPane& p = makePane();
    for (bool towardsPage : {true, false}) {
        SCOPED_TRACE(towardsPage ? "page" : "list");
        if (towardsPage) {
            click(p.row(mine));
        } else {
            click(p.page()->backKey());
        }
        nextTurn();
        QWidget* arriving = towardsPage ? static_cast<QWidget*>(p.page()) : p.list();
        ASSERT_NE(arriving, nullptr);
        settle(0.1);
        auto* picture = descendant<SlideInPicture>(&p);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->opacity(), 0.05);
        EXPECT_LT(picture->opacity(), 0.95);
        EXPECT_EQ(picture->shownAt().x() > 0, towardsPage) << "comes from the far side";
        // Only its picture shows; the view itself stays live out of sight.
        EXPECT_FALSE(p.rect().intersects(arriving->geometry()));
        EXPECT_TRUE(arriving->isVisible());
        settle();
        EXPECT_EQ(descendant<SlideInPicture>(&p), nullptr);
        EXPECT_EQ(descendant<SlideIn>(&p), nullptr);
        EXPECT_EQ(arriving->pos(), QPoint(0, 0));
    }
}

TEST_F(BlockingTest, ACategoryThatVanishesUnderItsPageBringsTheListBack) {
    const auto mine = userCategory("Mine", {"example.com"});
    BlockingSettingsPane& p = makePane();
    p.open(mine);
    nextTurn();
    ASSERT_NE(p.page(), nullptr);
    store().deleteCategory(mine);
    nextTurn();
    EXPECT_EQ(p.page(), nullptr);
    EXPECT_NE(p.list(), nullptr);
    EXPECT_FALSE(p.openCategoryID());
}

// ---- New categories and their clean-up

TEST_F(BlockingTest, AnAbandonedNewCategoryGoesAndOneWithASiteStays) {
    BlockingSettingsPane& p = openWindow();
    const std::size_t before = store().categories().size();
    click(p.newCategoryKey());
    nextTurn();
    ASSERT_NE(p.page(), nullptr);
    EXPECT_TRUE(p.page()->isNew());
    EXPECT_EQ(store().categories().size(), before + 1);
    // The name field takes the focus 0.25 s after the page appears.
    tp.runLoop.advance(0.2);
    EXPECT_FALSE(p.page()->nameField()->hasFocus());
    tp.runLoop.advance(0.06);
    EXPECT_TRUE(p.page()->nameField()->hasFocus());
    key(p.page()->nameField(), Qt::Key_BracketLeft, Qt::ControlModifier);
    nextTurn();
    EXPECT_EQ(p.page(), nullptr);
    EXPECT_EQ(store().categories().size(), before);

    click(p.newCategoryKey());
    nextTurn();
    const std::string id = p.page()->categoryID();
    p.page()->siteField()->field()->setText(QStringLiteral("example.com"));
    p.page()->siteField()->add();
    click(p.page()->backKey());
    nextTurn();
    ASSERT_TRUE(store().category(id));
    EXPECT_EQ(p.row(id)->shownName(), QStringLiteral("Untitled category"));

    // Opening it again from the list still counts as new: the name is focused again.
    click(p.row(id));
    nextTurn();
    EXPECT_TRUE(p.page()->isNew());
    tp.runLoop.advance(0.25);
    EXPECT_TRUE(p.page()->nameField()->hasFocus());
}

// The clean-up of an abandoned category, and a delete from the page, change
// the store as the list slides in: the list comes without that row and keeps
// sliding.
TEST_F(BlockingTest, TheListSlidesInWithoutTheCategoryThatWentAsThePageLeft) {
    const auto doomed = userCategory("Doomed");
    BlockingSettingsPane& p = makePane();
    for (const bool fromDialog : {false, true}) {
        SCOPED_TRACE(fromDialog ? "deleted from the page" : "abandoned");
        std::string id = doomed;
        if (fromDialog) {
            p.open(doomed);
        } else {
            click(p.newCategoryKey());
            id = p.page()->categoryID();
        }
        settle();
        ASSERT_NE(p.page(), nullptr);
        if (fromDialog) {
            click(p.page()->deleteKey());
            click(p.page()->deleteDialog()->actionKey());
        } else {
            click(p.page()->backKey());
        }
        EXPECT_EQ(p.row(id), nullptr);
        nextTurn();
        settle(0.1);
        EXPECT_FALSE(store().category(id));
        EXPECT_EQ(p.row(id), nullptr);
        auto* picture = descendant<SlideInPicture>(&p);
        ASSERT_NE(picture, nullptr) << "still sliding in";
        EXPECT_GT(picture->opacity(), 0.05);
        EXPECT_LT(picture->opacity(), 0.95);
        settle();
    }
}

TEST_F(BlockingTest, AClearedUserCategoryIsDeletedWhenItsPageGoesAway) {
    const auto mine = userCategory("Mine", {"example.com"});
    BlockingSettingsPane& p = makePane();
    p.open(mine);
    nextTurn();
    EXPECT_FALSE(p.page()->isNew());
    store().rename(mine, " ");
    store().removeWebsite("example.com", mine);
    nextTurn();
    ASSERT_NE(p.page(), nullptr);
    p.back();
    nextTurn();
    EXPECT_FALSE(store().category(mine));
}

TEST_F(BlockingTest, ANewCategorySurvivesTheAppPickerAndAMinimiseButNotTheWindowClosing) {
    BlockingSettingsPane& p = openWindow();
    click(p.newCategoryKey());
    nextTurn();
    const std::string id = p.page()->categoryID();
    click(p.page()->addAppsKey());
    nextTurn();
    AppPickerSheet* picker = p.page()->appPicker();
    ASSERT_NE(picker, nullptr);
    QApplication::setActiveWindow(picker);
    nextTurn();
    ASSERT_NE(p.page(), nullptr);
    EXPECT_TRUE(store().category(id));
    picker->dismiss();
    nextTurn();
    QApplication::setActiveWindow(window.get());
    window->setWindowState(Qt::WindowMinimized);
    nextTurn();
    window->setWindowState(Qt::WindowNoState);
    nextTurn();
    EXPECT_TRUE(store().category(id));
    ASSERT_NE(p.page(), nullptr);

    // A choice in the picker is stored at once and the rows follow.
    click(p.page()->addAppsKey());
    nextTurn();
    p.page()->appPicker()->toggleApp("Calibre");
    nextTurn();
    EXPECT_EQ(store().category(id)->apps, std::vector<std::string>{"Calibre"});
    EXPECT_NE(p.page()->row("app:Calibre"), nullptr);
    p.page()->appPicker()->toggleApp("Calibre");
    nextTurn();
    EXPECT_TRUE(store().category(id)->apps.empty());

    window->close();
    nextTurn();
    EXPECT_FALSE(store().category(id));
}

// ---- The page

TEST_F(BlockingTest, ABuiltInPageRestoresDefaultsOnlyWhenItDiffers) {
    const BlockCategory social = BlockCategory::builtIns().front();
    BlockingSettingsPane& p = makePane();
    p.open(social.id);
    nextTurn();
    CategoryPage* page = p.page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isBuiltIn());
    EXPECT_EQ(page->titleLabel()->text(), QString::fromStdString(social.name));
    EXPECT_EQ(page->nameField(), nullptr);
    EXPECT_EQ(page->deleteKey(), nullptr);
    // Dimmed to 0.4 while there is nothing to restore, whole once there is.
    auto alpha = [page] {
        return std::get<NudgeLinkStyle>(page->restoreKey()->keyStyle()).color.alphaF() /
               Instrument::Palette::labelTertiary().alphaF();
    };
    EXPECT_FALSE(page->restoreKey()->isEnabled());
    EXPECT_NEAR(alpha(), 0.4, 0.01);
    click(page->restoreKey());
    EXPECT_EQ(*store().category(social.id), social);

    page->siteField()->field()->setText(QStringLiteral("example.org"));
    page->siteField()->add();
    nextTurn();
    EXPECT_TRUE(page->restoreKey()->isEnabled());
    EXPECT_NEAR(alpha(), 1, 0.01);
    click(page->restoreKey());
    nextTurn();
    EXPECT_EQ(*store().category(social.id), social);
    EXPECT_FALSE(page->restoreKey()->isEnabled());
    EXPECT_EQ(page->row("site:example.org"), nullptr);
}

TEST_F(BlockingTest, AUserPageNamesRowsAndCountsThePresetsThatUseIt) {
    const auto mine = userCategory("Reading", {"example.com"});
    store().setApps({"Calibre", "Newsreader"}, mine);
    FocusSession session;
    session.blockCategories = {*store().category(mine)};
    focusManager().savePreset(session);
    BlockingSettingsPane& p = makePane(&focusManager());
    p.open(mine);
    nextTurn();
    CategoryPage* page = p.page();
    EXPECT_EQ(page->nameField()->placeholderText(), QStringLiteral("Name this category"));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Reading"));
    EXPECT_EQ(page->usageLabel()->text(), QStringLiteral("Used by 1 preset"));
    EXPECT_EQ(page->rowIDs(),
              (std::vector<std::string>{"app:Calibre", "app:Newsreader", "site:example.com"}));
    // An installed app shows its icon, a missing one the dashed tile and its note.
    EXPECT_NE(descendant<AppIconView>(page->row("app:Calibre")), nullptr);
    EXPECT_EQ(descendant<AppIconView>(page->row("app:Newsreader")), nullptr);
    EXPECT_EQ(descendant<IconTile>(page->row("app:Newsreader"))->systemName(),
              QStringLiteral("app.dashed"));
    bool noted = false;
    for (auto* label : descendants<QLabel>(page->row("app:Newsreader"))) {
        noted |= label->text() == QStringLiteral("Not on this Mac");
    }
    EXPECT_TRUE(noted);
    EXPECT_EQ(descendant<IconTile>(page->row("app:Newsreader"))->tint(),
              Instrument::Palette::labelQuaternary());
    EXPECT_EQ(descendant<IconTile>(page->row("site:example.com"))->systemName(),
              QStringLiteral("globe"));
    EXPECT_EQ(descendant<IconTile>(page->row("site:example.com"))->tint(),
              Instrument::Palette::labelSecondary());

    // One row of the page rests open at a time, apps and websites together.
    auto* app = dynamic_cast<SwipeActionsContainer*>(page->row("app:Calibre"));
    auto* site = dynamic_cast<SwipeActionsContainer*>(page->row("site:example.com"));
    app->snap(true);
    site->snap(true);
    EXPECT_TRUE(site->isOpen());
    EXPECT_FALSE(app->isOpen());

    // Removing a row by its swipe action.
    auto* swipe = dynamic_cast<SwipeActionsContainer*>(page->row("site:example.com"));
    swipe->actions()[0].action();
    nextTurn();
    EXPECT_TRUE(store().category(mine)->websites.empty());

    // Each keystroke renames, untrimmed.
    page->nameField()->clear();
    QApplication::setActiveWindow(page);
    typeText(page->nameField(), QStringLiteral("Long reads "));
    EXPECT_EQ(store().category(mine)->name, "Long reads ");
}

TEST_F(BlockingTest, UsageAndDeleteMessagesFollowTheCount) {
    struct Case {
        std::size_t n;
        const char* usage;
        const char* message;
    };
    const Case cases[] = {
        {0, "Not in any presets yet", "Its apps and sites go with it."},
        {1, "Used by 1 preset",
         "Its apps and sites go with it, and it comes out of the preset that uses it."},
        {3, "Used by 3 presets",
         "Its apps and sites go with it, and it comes out of the 3 presets that use it."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CategoryPage::usage(c.n), QString::fromUtf8(c.usage));
        EXPECT_EQ(CategoryPage::deleteMessage(c.n), QString::fromUtf8(c.message));
    }
}

TEST_F(BlockingTest, DeletingFromThePageAsksWithTheDisplayNameAndReturnsToTheList) {
    const auto mine = userCategory("   ", {"example.com"});
    BlockingSettingsPane& p = openWindow();
    p.open(mine);
    nextTurn();
    click(p.page()->deleteKey());
    ASSERT_NE(p.page()->deleteDialog(), nullptr);
    EXPECT_EQ(p.page()->deleteDialog()->title(),
              QStringLiteral("Delete \u201CUntitled category\u201D?"));
    EXPECT_EQ(p.page()->deleteDialog()->message(),
              QStringLiteral("Its apps and sites go with it."));
    click(p.page()->deleteDialog()->cancelKey());
    nextTurn();
    EXPECT_TRUE(store().category(mine));
    click(p.page()->deleteKey());
    click(p.page()->deleteDialog()->actionKey());
    nextTurn();
    EXPECT_FALSE(store().category(mine));
    EXPECT_EQ(p.page(), nullptr);
}

TEST_F(BlockingTest, ReturnInTheNameMovesTheFocusToTheSiteField) {
    const auto mine = userCategory("Mine");
    BlockingSettingsPane& p = openWindow();
    p.open(mine);
    nextTurn();
    p.page()->nameField()->setFocus();
    key(p.page()->nameField(), Qt::Key_Return);
    EXPECT_TRUE(p.page()->siteField()->hasFieldFocus());
    EXPECT_NE(p.page(), nullptr);
}

// ---- The site field

TEST_F(BlockingTest, TheSiteFieldRefusesWithOneShakeEachAndKeepsTheText) {
    const auto mine = userCategory("Mine", {"example.com"});
    BlockingSettingsPane& p = openWindow();
    p.open(mine);
    nextTurn();
    SiteField* field = p.page()->siteField();

    // Blanks: the key is off and Return does nothing.
    field->field()->setText(QStringLiteral("   "));
    EXPECT_FALSE(field->addKey()->isEnabled());
    key(field->field(), Qt::Key_Return);
    EXPECT_EQ(field->rejections(), 0);

    int expected = 0;
    for (const char* refused :
         {"example.com", "localhost", ".example.com", "example.com.", "EXAMPLE.com"}) {
        SCOPED_TRACE(refused);
        field->field()->setText(QString::fromUtf8(refused));
        EXPECT_TRUE(field->addKey()->isEnabled());
        key(field->field(), Qt::Key_Return);
        EXPECT_EQ(field->rejections(), ++expected);
        EXPECT_EQ(field->shake()->trigger(), expected);
        EXPECT_EQ(field->field()->text(), QString::fromUtf8(refused));
        EXPECT_TRUE(field->hasFieldFocus());
    }
    EXPECT_EQ(store().category(mine)->websites, std::vector<std::string>{"example.com"});
}

TEST_F(BlockingTest, AnAcceptedAddressIsStoredAsItsHostAndTheFieldKeepsTheFocus) {
    const auto mine = userCategory("Mine");
    BlockingSettingsPane& p = openWindow();
    p.open(mine);
    nextTurn();
    SiteField* field = p.page()->siteField();
    field->field()->setText(QStringLiteral("  https://www.News.Example.org/today?x=1 "));
    click(field->addKey());
    EXPECT_EQ(store().category(mine)->websites, std::vector<std::string>{"news.example.org"});
    EXPECT_TRUE(field->field()->text().isEmpty());
    EXPECT_EQ(field->rejections(), 0);
    EXPECT_TRUE(field->hasFieldFocus());
    typeText(field->field(), QStringLiteral("example.net"));
    key(field->field(), Qt::Key_Return);
    nextTurn();
    EXPECT_EQ(store().category(mine)->websites,
              (std::vector<std::string>{"news.example.org", "example.net"}));
    EXPECT_EQ(p.page()->rowIDs().back(), "site:example.net");
}

} // namespace
