#include "Platform/Linux/Shell/QtPopover.h"
#include "Platform/Testing/RecordingStatusItem.h"
#include "ShellTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

struct Messages : PopoverDelegate {
    int shown = 0;
    int closed = 0;
    void popoverDidShow() override { ++shown; }
    void popoverDidClose() override { ++closed; }
};

TEST(PopoverPlacement, UnderTheAnchorAndInsideTheAvailableArea) {
    const Rect area{0, 30, 1920, 1050}; // a panel of 30 at the top
    const Size size{400, 578};
    struct Case {
        Rect anchor;
        RectEdge edge;
        Rect frame;
    };
    const Case cases[] = {
        {{1000, 5, 20, 15}, RectEdge::minY, {810, 30, 400, 578}},    // pushed below the panel
        {{1000, 40, 20, 15}, RectEdge::minY, {810, 55, 400, 578}},   // just under the mark
        {{1900, 40, 20, 15}, RectEdge::minY, {1520, 55, 400, 578}},  // kept off the right edge
        {{5, 40, 20, 15}, RectEdge::minY, {0, 55, 400, 578}},        // and off the left
        {{900, 1070, 20, 10}, RectEdge::minY, {710, 492, 400, 578}}, // a bottom panel: above
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtPopover::placement(c.anchor, size, c.edge, area), c.frame)
            << c.anchor.x << "," << c.anchor.y;
    }
}

class PopoverWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        if (!usePrivateDisplay(&failure)) {
            GTEST_SKIP() << failure;
        }
        shellTestApp();
        popover = std::make_unique<QtPopover>();
        popover->setBehavior(PopoverBehavior::transient);
        popover->setDelegate(&messages);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        right = screen.x() + screen.width();
        item.origin = {double(right - 120), 0};
        item.image.width = 20;
        item.image.height = 15;
    }
    void TearDown() override {
        if (popover) {
            popover->performClose();
        }
    }
    void open() {
        popover->show(item.markBounds(), item, RectEdge::minY);
        popover->window()->activateWindow();
        ASSERT_TRUE(waitUntil(
            [&] { return QGuiApplication::focusWindow() == popover->window()->windowHandle(); }));
    }

    Messages messages;
    RecordingStatusItem item{24};
    int right = 0;
    std::unique_ptr<QtPopover> popover;
};

TEST_F(PopoverWindowTest, OpensFramelessUnderTheMarkOnTheScreen) {
    open();
    EXPECT_EQ(messages.shown, 1);
    // The first window on a fresh openbox can have the focus a moment before Qt
    // hears where it was put (it reads 0,0 until then).
    EXPECT_TRUE(waitUntil([&] { return popover->window()->geometry().top() >= 15; }))
        << popover->window()->geometry().x() << "," << popover->window()->geometry().y();
    const QRect frame = popover->window()->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame.size(), QSize(400, 578));
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_GE(frame.top(), 15);
    EXPECT_TRUE(popover->window()->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(PopoverWindowTest, ClosesWhenAnotherWindowTakesTheFocusButNotForItsSheet) {
    open();
    QWidget sheet;
    sheet.resize(500, 700);
    popover->presentSheet(&sheet);
    waitUntil([&] { return QGuiApplication::focusWindow() == sheet.windowHandle(); });
    EXPECT_TRUE(popover->isShown());
    sheet.close();
    sheet.setParent(nullptr);

    popover->window()->activateWindow();
    waitUntil([&] { return QGuiApplication::focusWindow() == popover->window()->windowHandle(); });
    QWidget elsewhere;
    elsewhere.resize(200, 200);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !popover->isShown(); }));
    EXPECT_EQ(messages.closed, 1);
    EXPECT_TRUE(popover->closedByTransienceWithin(0.4));
}

TEST_F(PopoverWindowTest, AnAnchorThatMovesMovesTheOpenPopover) {
    open();
    EXPECT_TRUE(waitUntil([&] { return popover->window()->pos().x() == right - 400; }))
        << popover->window()->pos().x(); // kept off the right edge
    item.origin = {double(right - 520), 0};
    popover->setPositioningRect(item.markBounds());
    // Centred under the mark's middle: its x + 10 - 200.
    EXPECT_TRUE(waitUntil([&] { return popover->window()->pos().x() == right - 710; }))
        << popover->window()->pos().x();
}

} // namespace
