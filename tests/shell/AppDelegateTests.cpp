#include "ShellFixture.h"
#include "Tolvin/AppDelegate.h"

#include <cmath>
#include <memory>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class AppDelegateTest : public ShellTest {
protected:
    void launch() {
        delegate = std::make_unique<AppDelegate>(tp.platform);
        application.setDelegate(delegate.get());
        application.finishLaunching();
        item = statusBar.lastItem();
        popover = popovers.last;
    }
    void start(double duration) {
        delegate->focusManager.startSession(FocusSession::make("Write", duration));
    }
    // The width the item takes for a label: inset, mark, gap, text, inset.
    double lengthFor(const std::string& text) const {
        return std::ceil(7.0 * static_cast<double>(text.size()) + 27) + 2;
    }

    std::unique_ptr<AppDelegate> delegate;
    RecordingStatusItem* item = nullptr;
    RecordingPopover* popover = nullptr;
};

TEST_F(AppDelegateTest, LaunchBuildsTheItemThePopoverAndTheTimerInOrder) {
    launch();
    const std::vector<std::string> expected{
        "statusBar.statusItem 24",        "statusItem.setAction",
        "statusItem.installContent",      "statusItem.observeWindowMove",
        "popovers.makePopover",           "popover.setContentViewController",
        "application.setActivationPolicy"};
    EXPECT_EQ(journal.entries, expected);
    EXPECT_EQ(tp.defaults.doubleForKey("soundVolume"), 0.8); // defaults registered
    EXPECT_EQ(updates.startedFeeds.size(), 1u);              // the updater started
    EXPECT_EQ(application.activationPolicy(), ActivationPolicy::regular);
    EXPECT_EQ(popover->contentSize(), (Size{400, 578}));
    EXPECT_EQ(popover->behavior, PopoverBehavior::transient);
    EXPECT_EQ(popover->appearance, Appearance::darkAqua);
    EXPECT_EQ(popover->delegate, delegate.get());
    EXPECT_NE(popover->content, nullptr);
    // The mark: 20 × 15, 2 from the edge, the label 5 after it, hidden.
    EXPECT_EQ(item->image.width, 20);
    EXPECT_EQ(item->image.height, 15);
    EXPECT_EQ(item->inset, 2);
    EXPECT_EQ(item->labelGap, 5);
    EXPECT_TRUE(item->isLabelHidden());
    EXPECT_EQ(item->accessibilityLabel(), "Tolvin");
    EXPECT_EQ(item->length(), 24);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u); // the menu-bar timer only
}

TEST_F(AppDelegateTest, WithoutAButtonTheItemGetsNoContent) {
    statusBar.itemsHaveButtons = false;
    launch();
    const std::vector<std::string> expected{"statusBar.statusItem 24", "popovers.makePopover",
                                            "popover.setContentViewController",
                                            "application.setActivationPolicy"};
    EXPECT_EQ(journal.entries, expected);
    delegate->togglePopover();
    EXPECT_FALSE(popover->isShown());
}

TEST_F(AppDelegateTest, ARestoredSessionShowsItsCountdownAtOnce) {
    {
        AppDelegate first(tp.platform);
        first.focusManager.startSession(FocusSession::make("Write", 25 * 60));
    }
    launch();
    EXPECT_FALSE(item->isLabelHidden());
    EXPECT_EQ(item->labelText(), "25:00");
    EXPECT_EQ(item->accessibilityLabel(), "Tolvin, 25:00 remaining");
    tp.runLoop.advance(0.45);
    EXPECT_EQ(item->length(), lengthFor("25:00"));
}

TEST_F(AppDelegateTest, StartingWidensWithinASecondOverAboutHalfASecond) {
    launch();
    start(25 * 60);
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->labelText(), "24:59");
    const auto writesAtTick = item->lengthWrites.size();
    tp.runLoop.advance(0.2);
    EXPECT_GT(item->length(), 24);
    EXPECT_LT(item->length(), lengthFor("24:59"));
    tp.runLoop.advance(0.26);
    EXPECT_EQ(item->length(), lengthFor("24:59"));
    for (double length : item->lengthWrites) {
        EXPECT_EQ(length, std::round(length));
    }
    EXPECT_LE(item->lengthWrites.size() - writesAtTick, 28u);
    // Ticks that keep the width write nothing, and no animation timer runs.
    const auto writes = item->lengthWrites.size();
    tp.runLoop.advance(3);
    EXPECT_EQ(item->lengthWrites.size(), writes);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 2u); // the menu-bar timer and the session's tick

    // Stopping narrows it back and hides the text when the narrowing ends.
    delegate->focusManager.stopSession();
    tp.runLoop.advance(1.0);
    EXPECT_FALSE(item->isLabelHidden());
    EXPECT_EQ(item->accessibilityLabel(), "Tolvin");
    tp.runLoop.advance(0.46);
    EXPECT_EQ(item->length(), 24);
    EXPECT_TRUE(item->isLabelHidden());
}

TEST_F(AppDelegateTest, CountdownTexts) {
    struct Case {
        double remaining;
        const char* text;
    };
    const Case cases[] = {
        {25 * 60, "25:00"}, {65 * 60 + 3, "1:05:03"}, {600.5, "10:01"}, {0.2, "0:01"}};
    launch();
    for (const auto& c : cases) {
        start(c.remaining + 1);
        tp.runLoop.advance(1.0);
        EXPECT_EQ(item->labelText(), c.text) << c.remaining;
        EXPECT_EQ(item->accessibilityLabel(), std::string("Tolvin, ") + c.text + " remaining");
        delegate->focusManager.stopSession();
    }
}

TEST_F(AppDelegateTest, AtZeroTheItemResetsToTheMark) {
    launch();
    start(2);
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->labelText(), "0:01");
    tp.runLoop.advance(2.5);
    EXPECT_EQ(item->accessibilityLabel(), "Tolvin");
    EXPECT_EQ(item->length(), 24);
    EXPECT_TRUE(item->isLabelHidden());
}

TEST_F(AppDelegateTest, ANarrowerTextAnimatesToTheNewLength) {
    launch();
    start(600.5);
    tp.runLoop.advance(1.5);
    EXPECT_EQ(item->labelText(), "10:00");
    EXPECT_EQ(item->length(), lengthFor("10:00"));
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->labelText(), "9:59");
    tp.runLoop.advance(0.5);
    EXPECT_EQ(item->length(), lengthFor("9:59"));
}

TEST_F(AppDelegateTest, TurningTheCountdownOffCollapsesAtOnceAndKeepsCounting) {
    launch();
    start(25 * 60);
    tp.runLoop.advance(1.5);
    tp.defaults.set("showsMenuBarCountdown", false);
    nextTurn();
    tp.runLoop.advance(0.47); // the last 1/60 step after 0.45 s, well before the next tick
    EXPECT_EQ(item->length(), 24);
    EXPECT_TRUE(item->isLabelHidden());
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->accessibilityLabel(), "Tolvin, 24:58 remaining");
    EXPECT_EQ(item->length(), 24);
}

TEST_F(AppDelegateTest, PausingPulsesAndResumingRestoresFullOpacity) {
    launch();
    start(25 * 60);
    tp.runLoop.advance(1.0);
    delegate->focusManager.pauseSession();
    EXPECT_EQ(item->alphaValue(), 1);
    tp.runLoop.advance(1.0); // the next tick starts the pulse
    item->alphaWrites.clear();
    tp.runLoop.advance(3.0); // one whole cycle
    ASSERT_GE(item->alphaWrites.size(), 55u);
    const auto [low, high] =
        std::minmax_element(item->alphaWrites.begin(), item->alphaWrites.end());
    EXPECT_NEAR(*low, 0.3, 0.01);
    EXPECT_NEAR(*high, 1.0, 0.01);
    EXPECT_NEAR(item->alphaWrites.front(), (std::sin(M_PI / 30) * 0.5 + 0.5) * 0.7 + 0.3, 1e-9);

    delegate->focusManager.resumeSession();
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->alphaValue(), 1);
    const auto writes = item->alphaWrites.size();
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->alphaWrites.size(), writes + 1); // the tick's 1, no pulse

    // Stopping while paused also ends the pulse at full opacity.
    delegate->focusManager.pauseSession();
    tp.runLoop.advance(1.5);
    delegate->focusManager.stopSession();
    tp.runLoop.advance(1.0);
    EXPECT_EQ(item->alphaValue(), 1);
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u);
}

// All within the first second, before the menu-bar tick redraws the item.
TEST_F(AppDelegateTest, SameTargetChangesNothingAnotherRestartsFromTheCurrentLength) {
    launch();
    delegate->animateMenuBarLength(100, nullptr);
    tp.runLoop.advance(0.1);
    EXPECT_GT(item->length(), 24);
    int completions = 0;
    delegate->animateMenuBarLength(100, [&] { ++completions; });
    tp.runLoop.advance(0.37);
    EXPECT_EQ(item->length(), 100);
    EXPECT_EQ(completions, 0); // the second request ran nothing
    delegate->animateMenuBarLength(50, [&] { ++completions; });
    tp.runLoop.advance(1.0 / 60 + 1e-6);
    EXPECT_LT(item->length(), 100);
    EXPECT_GT(item->length(), 50);
    tp.runLoop.advance(0.46);
    EXPECT_EQ(item->length(), 50);
    EXPECT_EQ(completions, 1);
}

TEST_F(AppDelegateTest, TheStatusItemTogglesThePopoverAnchoredToTheMark) {
    launch();
    item->click();
    ASSERT_TRUE(popover->isShown());
    EXPECT_EQ(popover->positioningRect, item->markBounds());
    EXPECT_EQ(popover->screenAnchor, item->convertToScreen(item->markBounds()));
    EXPECT_EQ(popover->preferredEdge, RectEdge::minY);
    EXPECT_EQ(application.activateCount, 1);
    item->click();
    EXPECT_FALSE(popover->isShown());
}

TEST_F(AppDelegateTest, ReopenOpensAClosedPopoverAndNothingElse) {
    launch();
    EXPECT_FALSE(application.reopen());
    EXPECT_TRUE(popover->isShown());
    EXPECT_FALSE(application.reopen());
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->showCount, 1);
}

TEST_F(AppDelegateTest, TheOpenPopoverHoldsTheSoundEngine) {
    launch();
    delegate->popoverDidClose(); // a close without a show owes nothing
    for (int i = 0; i < 3; ++i) {
        item->click();
        tp.runLoop.advance(5);
        EXPECT_TRUE(engine.isRunning());
        item->click();
    }
    tp.runLoop.advance(3.1);
    EXPECT_FALSE(engine.isRunning());
    item->click();
    tp.runLoop.advance(10);
    EXPECT_TRUE(engine.isRunning());
    popover->clickElsewhere();
    tp.runLoop.advance(3.1);
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(AppDelegateTest, AMovedStatusWindowReanchorsOnlyAnOpenPopover) {
    launch();
    item->moveWindow({1700, 0});
    EXPECT_EQ(popover->positioningRectWrites, 0);
    item->click();
    item->moveWindow({1650, 0});
    EXPECT_EQ(popover->positioningRectWrites, 1);
    EXPECT_EQ(popover->positioningRect, item->markBounds());
}

TEST_F(AppDelegateTest, OnceTheDelegateIsGoneWhatItHandedOutDoesNothing) {
    launch();
    start(25 * 60);
    tp.runLoop.advance(1.5);
    const double length = item->length();
    const std::string label = item->accessibilityLabel();
    delegate.reset();
    item->click(); // the item keeps the action it was given
    item->moveWindow({1650, 0});
    tp.defaults.set("showsMenuBarCountdown", false);
    nextTurn();
    tp.runLoop.advance(2);
    EXPECT_EQ(application.activateCount, 0);
    EXPECT_EQ(item->length(), length);
    EXPECT_EQ(item->accessibilityLabel(), label);
}

} // namespace
