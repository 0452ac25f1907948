#include "KitFixture.h"
#include "Tolvin/Views/Shared/ScrollSwipeTracker.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace tolvin;
using namespace tolvin::testing;
using Row = SwipeActionsContainer;

namespace {

// A row's content that counts what reaches it.
class Content : public QWidget {
public:
    Content() { setFixedHeight(60); }
    int wheels = 0;
    int presses = 0;

protected:
    void wheelEvent(QWheelEvent* e) override {
        ++wheels;
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        e->accept();
    }
};

class SwipeTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            contents[i] = new Content;
            std::vector<SwipeAction> actions = {
                {"Save as preset", "bookmark", Instrument::Palette::amber(), true, false,
                 [this, i] { log.push_back("save " + std::to_string(i)); }},
                {"Start again", "play.fill", Instrument::Palette::label(), i != 2, false,
                 [this, i] { log.push_back("start " + std::to_string(i)); }},
                {"Delete", "trash", Instrument::Palette::stop(), true, true, [this, i] {
                     log.push_back("delete " + std::to_string(i) +
                                   (rows[i]->isOpen() ? " open" : " closed"));
                 }}};
            rows[i] = new Row(i, &openID, actions, 62, 12, false, contents[i]);
            layout->addWidget(rows[i]);
        }
        window.show();
        QApplication::processEvents();
    }

    void wheel(QWidget* target, QPoint pixels, Qt::ScrollPhase phase, bool inverted = false,
               QPoint angle = {}) {
        const QPointF local = QRectF(target->rect()).center();
        QWheelEvent e(local, target->mapToGlobal(local), pixels,
                      angle.isNull() ? pixels * 2 : angle, Qt::NoButton, Qt::NoModifier, phase,
                      inverted);
        e.setTimestamp(++timestamp);
        QApplication::sendEvent(target, &e);
    }
    // `at` in the coordinates of the target's row (which stays put while the
    // content slides).
    void mouse(QWidget* target, QEvent::Type type, QPointF at) {
        QWidget* row = target;
        while (row->parentWidget() && !dynamic_cast<Row*>(row)) {
            row = row->parentWidget();
        }
        const QPointF global = row->mapToGlobal(at);
        QMouseEvent e(type, target->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        e.setTimestamp(++timestamp);
        QApplication::sendEvent(target, &e);
    }
    void click(QWidget* target) {
        const QPointF c = QRectF(target->rect()).center();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, c, target->mapToGlobal(c), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            e.setTimestamp(++timestamp);
            QApplication::sendEvent(target, &e);
        }
    }

    QWidget window;
    SwipeOpenID openID;
    Row* rows[3]{};
    Content* contents[3]{};
    std::vector<std::string> log;
    quint64 timestamp = 1000;
};

} // namespace

TEST(SwipeRules, RubberBandsPastTheEnds) {
    const qreal w = 140;
    const struct {
        qreal raw, shown;
    } rows[] = {{40, 8}, {0, 0}, {-70, -70}, {-140, -140}, {-180, -150}};
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(Row::rubberBand(row.raw, w), row.shown) << row.raw;
    }
    EXPECT_EQ(Row::revealProgress(-10, 0), 0) << "no keys, no reveal";
}

TEST(SwipeRules, KeysAppearRightMostFirst) {
    const struct {
        qreal reveal;
        int index;
        qreal progress;
    } rows[] = {{0.5, 0, 0},     {0.51, 0, 0.02}, {0.25, 1, 0}, {0.625, 1, 0.5},
                {0.01, 2, 0.01}, {1, 0, 1},       {1, 1, 1}};
    for (const auto& row : rows) {
        EXPECT_NEAR(Row::keyProgress(row.reveal, row.index, 3), row.progress, 1e-9)
            << row.reveal << " " << row.index;
    }
}

TEST_F(SwipeTest, ReleaseDecidesByFlickThenByHalfway) {
    Row& row = *rows[0];
    const qreal w = row.revealWidth();
    ASSERT_EQ(w, 3 * (62 + 8));
    const struct {
        bool startOpen;
        qreal drag, last;
        bool opens;
    } cases[] = {
        {false, -w / 2, 0, false},    {false, -w / 2 - 0.01, 0, true}, {false, -w / 2, -2, false},
        {false, -w / 2 - 1, 2, true}, {false, -10, -2.5, true},        {false, -w, 2.5, false},
        {true, w / 2, 0, false},      {true, w / 2 - 1, 0, true},      {true, 0, 3, false},
        {false, 40, -3, true},
    };
    for (const auto& c : cases) {
        row.snap(c.startOpen);
        row.setDrag(c.drag, c.last);
        row.settle();
        EXPECT_EQ(row.isOpen(), c.opens) << c.startOpen << " " << c.drag << " " << c.last;
        EXPECT_EQ(row.dragOffset(), 0);
        EXPECT_EQ(row.lastDelta(), 0);
    }
}

TEST_F(SwipeTest, PullingPastTheEndsMovesLessAndSpringsBack) {
    Row& row = *rows[0];
    row.track(20);
    row.track(20);
    EXPECT_DOUBLE_EQ(row.offset(), 8);
    row.settle();
    settle(2);
    EXPECT_NEAR(row.offset(), 0, 0.01);
    row.snap(true);
    settle(2);
    EXPECT_NEAR(row.offset(), -row.revealWidth(), 0.01);
    row.track(-40);
    EXPECT_DOUBLE_EQ(row.offset(), -row.revealWidth() - 10);
}

TEST_F(SwipeTest, KeysTakeClicksOnlyPastNinetyPercent) {
    Row& row = *rows[0];
    row.setDrag(-0.9 * row.revealWidth(), 0);
    EXPECT_NEAR(row.revealProgress(), 0.9, 1e-9);
    EXPECT_GT(row.keyProgress(2), 0.8) << "visible";
    EXPECT_FALSE(row.keysTakeClicks());
    EXPECT_TRUE(row.key(2)->testAttribute(Qt::WA_TransparentForMouseEvents));
    row.setDrag(-0.91 * row.revealWidth(), 0);
    EXPECT_TRUE(row.keysTakeClicks());
    EXPECT_FALSE(row.key(2)->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(SwipeTest, DisabledActionIsFaintAndInert) {
    Row& row = *rows[2];
    row.snap(true);
    settle(2);
    KeyButton* start = row.key(1);
    EXPECT_FALSE(start->isEnabled());
    click(start);
    EXPECT_TRUE(log.empty());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(start);
    EXPECT_EQ(a->text(QAccessible::Name), "Start again");
    EXPECT_EQ(start->toolTip(), "Start again");
}

TEST_F(SwipeTest, OnlyOneRowOfAListIsOpen) {
    rows[0]->snap(true);
    EXPECT_TRUE(rows[0]->isOpen());
    rows[1]->snap(true);
    EXPECT_FALSE(rows[0]->isOpen());
    EXPECT_TRUE(rows[1]->isOpen());
    rows[0]->setOpen(false);
    EXPECT_TRUE(rows[1]->isOpen()) << "closing A afterwards leaves B";
    settle(2);
    EXPECT_NEAR(rows[0]->offset(), 0, 0.01);
}

TEST_F(SwipeTest, TapOnAnOpenRowClosesItWithoutReachingTheRow) {
    rows[0]->snap(true);
    settle(2);
    QWidget* hit = rows[0]->childAt(20, 30);
    ASSERT_NE(hit, nullptr);
    click(hit);
    EXPECT_FALSE(rows[0]->isOpen());
    EXPECT_EQ(contents[0]->presses, 0);
}

TEST_F(SwipeTest, KeyClosesTheRowBeforeItsActionButTheMenuLeavesItOpen) {
    rows[0]->snap(true);
    settle(2);
    click(rows[0]->key(2));
    EXPECT_EQ(log, std::vector<std::string>{"delete 0 closed"});
    rows[0]->snap(true);
    settle(2);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 30),
                        rows[0]->mapToGlobal(QPoint(20, 30)));
    QApplication::sendEvent(rows[0], &e);
    QMenu* menu = rows[0]->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const auto items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->text(), "Delete");
    EXPECT_TRUE(items[2]->property("destructive").toBool());
    items[2]->trigger();
    EXPECT_EQ(log.back(), "delete 0 open");
    menu->close();
    // A disabled action's item is disabled.
    QContextMenuEvent e2(QContextMenuEvent::Mouse, QPoint(20, 30),
                         rows[2]->mapToGlobal(QPoint(20, 30)));
    QApplication::sendEvent(rows[2], &e2);
    QMenu* menu2 = rows[2]->findChild<QMenu*>();
    ASSERT_NE(menu2, nullptr);
    EXPECT_FALSE(menu2->actions()[1]->isEnabled());
    menu2->close();
}

TEST_F(SwipeTest, HorizontalTrackpadSwipeMovesOnlyItsRowAndEatsTheMomentum) {
    Content* a = contents[1];
    wheel(a, {0, 0}, Qt::ScrollBegin);
    EXPECT_EQ(rows[1]->tracker()->axis(), ScrollSwipeTracker::Axis::undecided)
        << "zero deltas decide nothing";
    EXPECT_EQ(rows[0]->tracker()->axis(), ScrollSwipeTracker::Axis::none);
    for (int i = 0; i < 5; ++i) {
        wheel(a, {30, 4}, Qt::ScrollUpdate);
    }
    EXPECT_EQ(a->wheels, 1) << "only the began event passed";
    EXPECT_DOUBLE_EQ(rows[1]->offset(), -150);
    EXPECT_EQ(rows[0]->offset(), 0);
    EXPECT_EQ(rows[2]->offset(), 0);
    // Momentum after the fingers lift: all of it is eaten, the last one too.
    wheel(a, {20, 0}, Qt::ScrollMomentum);
    EXPECT_EQ(rows[1]->tracker()->axis(), ScrollSwipeTracker::Axis::none);
    EXPECT_TRUE(rows[1]->isOpen()) << "ended with a leftward flick";
    wheel(a, {10, 0}, Qt::ScrollMomentum);
    wheel(a, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(a->wheels, 1);
    EXPECT_FALSE(rows[1]->tracker()->swallowsMomentum());
}

TEST_F(SwipeTest, NaturalScrollingFollowsTheFingersEitherWay) {
    const struct {
        bool inverted;
        int dx;
        qreal moved;
    } cases[] = {{false, 10, -10}, {true, -10, -10}, {true, 10, 10}};
    for (const auto& c : cases) {
        rows[0]->snap(false);
        settle(2);
        wheel(contents[0], {0, 0}, Qt::ScrollBegin, c.inverted);
        wheel(contents[0], {c.dx, 0}, Qt::ScrollUpdate, c.inverted);
        EXPECT_DOUBLE_EQ(rows[0]->dragOffset(), c.moved) << c.inverted << " " << c.dx;
        wheel(contents[0], {0, 0}, Qt::ScrollEnd, c.inverted);
    }
}

TEST_F(SwipeTest, VerticalAndTiedSwipesBelongToTheList) {
    const struct { QPoint delta; } cases[] = {{{0, 12}}, {{10, 10}}, {{-7, 7}}, {{3, -9}}};
    for (const auto& c : cases) {
        Content* a = contents[0];
        const int before = a->wheels;
        wheel(a, {0, 0}, Qt::ScrollBegin);
        wheel(a, c.delta, Qt::ScrollUpdate);
        wheel(a, {12, 0}, Qt::ScrollUpdate);
        EXPECT_EQ(rows[0]->tracker()->axis(), ScrollSwipeTracker::Axis::vertical);
        wheel(a, {0, 0}, Qt::ScrollEnd);
        wheel(a, {0, 8}, Qt::ScrollMomentum);
        wheel(a, {0, 0}, Qt::ScrollEnd);
        EXPECT_EQ(a->wheels - before, 6) << "everything, momentum too, reaches the list";
        EXPECT_EQ(rows[0]->offset(), 0);
    }
}

TEST_F(SwipeTest, OtherWindowsAndMouseWheelsPassUntouched) {
    rows[0]->snap(true);
    settle(2);
    // A mouse wheel over the open row: no phases, no pixels.
    wheel(contents[0], {}, Qt::NoScrollPhase, false, {120, 0});
    wheel(contents[0], {}, Qt::NoScrollPhase, false, {0, -120});
    EXPECT_EQ(contents[0]->wheels, 2);
    EXPECT_TRUE(rows[0]->isOpen());
    // A swipe in another window, whatever this row's state.
    wheel(contents[1], {0, 0}, Qt::ScrollBegin);
    wheel(contents[1], {20, 0}, Qt::ScrollUpdate);
    Content other;
    other.resize(100, 60);
    other.show();
    wheel(&other, {20, 0}, Qt::ScrollUpdate);
    wheel(&other, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(other.wheels, 2);
    EXPECT_EQ(rows[1]->tracker()->axis(), ScrollSwipeTracker::Axis::horizontal);
}

TEST_F(SwipeTest, PhaselessTouchpadSwipeEndsAfterAQuietGap) {
    Content* a = contents[0];
    wheel(a, {25, 2}, Qt::NoScrollPhase);
    EXPECT_EQ(rows[0]->tracker()->axis(), ScrollSwipeTracker::Axis::horizontal)
        << "the first event begins the swipe and decides it";
    tp.runLoop.advance(0.1);
    wheel(a, {25, 2}, Qt::NoScrollPhase);
    tp.runLoop.advance(0.1);
    wheel(a, {25, 0}, Qt::NoScrollPhase);
    EXPECT_DOUBLE_EQ(rows[0]->dragOffset(), -75) << "gaps under the limit continue it";
    EXPECT_FALSE(rows[0]->isOpen());
    tp.runLoop.advance(ScrollSwipeTracker::phaselessQuietGap + 0.01);
    EXPECT_EQ(rows[0]->tracker()->axis(), ScrollSwipeTracker::Axis::none);
    EXPECT_TRUE(rows[0]->isOpen()) << "the quiet gap ended it; a leftward flick opens";
    EXPECT_EQ(a->wheels, 0);
    // The next event begins a new swipe, here a vertical one.
    wheel(a, {0, 20}, Qt::NoScrollPhase);
    EXPECT_EQ(rows[0]->tracker()->axis(), ScrollSwipeTracker::Axis::vertical);
    EXPECT_EQ(a->wheels, 1);
}

TEST_F(SwipeTest, MouseDragsMoveTheRowWhenHorizontal) {
    Content* a = contents[0];
    mouse(a, QEvent::MouseButtonPress, {300, 30});
    mouse(a, QEvent::MouseMove, {290, 30});
    EXPECT_EQ(rows[0]->dragOffset(), 0) << "under 12 points nothing moves";
    mouse(a, QEvent::MouseButtonRelease, {290, 30});
    EXPECT_FALSE(rows[0]->isOpen());

    mouse(a, QEvent::MouseButtonPress, {300, 30});
    mouse(a, QEvent::MouseMove, {280, 32});
    mouse(a, QEvent::MouseMove, {230, 34});
    EXPECT_EQ(rows[0]->dragOffset(), -70);
    mouse(a, QEvent::MouseMove, {228, 120});
    EXPECT_EQ(rows[0]->dragOffset(), -70) << "a vertical sample leaves the row where it was";
    EXPECT_EQ(rows[0]->lastDelta(), -50);
    mouse(a, QEvent::MouseButtonRelease, {228, 120});
    EXPECT_TRUE(rows[0]->isOpen()) << "still settles: the last step was a flick";
}

TEST_F(SwipeTest, RowsMonitorOnlyWhileShown) {
    for (Row* row : rows) {
        EXPECT_TRUE(row->tracker()->isMonitoring());
    }
    window.hide();
    for (Row* row : rows) {
        EXPECT_FALSE(row->tracker()->isMonitoring());
    }
    wheel(contents[0], {20, 0}, Qt::NoScrollPhase);
    EXPECT_EQ(rows[0]->dragOffset(), 0);
    window.show();
    EXPECT_TRUE(rows[0]->tracker()->isMonitoring());
}
