#include "KitFixture.h"
#include "Tolvin/Views/Shared/FocusTab.h"
#include "Tolvin/Views/Shared/ModeButton.h"
#include "Tolvin/Views/Shared/ModeSelector.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class ModeSelectorTest : public KitFixture {
protected:
    void click(QWidget* w) {
        const QPointF c = QRectF(w->rect()).center();
        QMouseEvent down(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }
};

} // namespace

TEST(FocusTab, RawValuesIconsAndTitles) {
    const struct {
        FocusTab tab;
        const char *raw, *icon, *title;
    } rows[] = {{FocusTab::start, "start", "play.circle", "Start"},
                {FocusTab::presets, "presets", "bookmark", "Presets"},
                {FocusTab::history, "history", "clock", "History"}};
    for (const auto& row : rows) {
        EXPECT_EQ(FocusTabs::rawValue(row.tab), row.raw);
        EXPECT_EQ(FocusTabs::fromRawValue(row.raw), row.tab);
        EXPECT_EQ(FocusTabs::icon(row.tab), row.icon);
        EXPECT_EQ(FocusTabs::title(row.tab), row.title);
    }
    for (const char* other : {"Start", "HISTORY", "", "presets "}) {
        EXPECT_EQ(FocusTabs::fromRawValue(other), std::nullopt) << other;
    }
}

TEST_F(ModeSelectorTest, SlotsAndPlateGeometry) {
    ModeSelector selector(FocusTab::presets);
    selector.resize(400, ModeSelector::height);
    selector.show();
    EXPECT_DOUBLE_EQ(selector.slotWidth(), (400.0 - 8 - 8) / 3);
    EXPECT_EQ(selector.plateRect(), QRectF(4 + 128 + 4, 4, 128, 40)) << "covers exactly slot 1";
    EXPECT_EQ(selector.button(FocusTab::history)->geometry(), QRect(268, 4, 128, 40));
}

TEST_F(ModeSelectorTest, ClickingAButtonSwitchesWithOneHapticAndOneClick) {
    ModeSelector selector;
    selector.resize(400, ModeSelector::height);
    std::vector<FocusTab> changes;
    QObject::connect(&selector, &ModeSelector::selectionChanged,
                     [&](FocusTab t) { changes.push_back(t); });
    click(selector.button(FocusTab::history));
    EXPECT_EQ(selector.selection(), FocusTab::history);
    EXPECT_EQ(changes, std::vector<FocusTab>{FocusTab::history});
    ASSERT_EQ(haptics.performed.size(), 1u);
    EXPECT_EQ(haptics.performed[0], HapticPattern::LevelChange);
    EXPECT_EQ(played(InterfaceSound::Sound::modeSwitch), 1);
    EXPECT_EQ(clicks(), 0) << "the buttons themselves are silent";

    click(selector.button(FocusTab::history));
    EXPECT_EQ(changes.size(), 1u) << "the selected button changes nothing";
    EXPECT_EQ(haptics.performed.size(), 1u);
    EXPECT_EQ(played(InterfaceSound::Sound::modeSwitch), 1);

    selector.setSelection(FocusTab::start);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(haptics.performed.size(), 1u) << "an outside change is silent";
    EXPECT_EQ(played(InterfaceSound::Sound::modeSwitch), 1);
}

TEST_F(ModeSelectorTest, PlateStretchesTowardsItsTargetThenCatchesUp) {
    ModeSelector selector;
    selector.resize(400, ModeSelector::height);
    selector.setSelection(FocusTab::history);
    bool stretchedOverAll = false;
    double trailingArrived = -1, leadingArrived = -1;
    for (double t = 0; t < 1.5; t += AnimationClock::frameInterval) {
        settle(AnimationClock::frameInterval);
        EXPECT_GE(selector.trailingEdge() + 1e-9, selector.leadingEdge() - 0.2);
        const QRectF plate = selector.plateRect();
        // Reaching into the first slot and into the last at once.
        stretchedOverAll |= plate.left() < 132 && plate.right() > 268;
        if (trailingArrived < 0 && selector.trailingEdge() > 1.95) {
            trailingArrived = t;
        }
        if (leadingArrived < 0 && selector.leadingEdge() > 1.95) {
            leadingArrived = t;
        }
    }
    EXPECT_TRUE(stretchedOverAll);
    ASSERT_GE(trailingArrived, 0);
    EXPECT_LT(trailingArrived, leadingArrived) << "the front edge arrives first";
    EXPECT_NEAR(selector.leadingEdge(), 2, 1e-3);

    selector.setSelection(FocusTab::start);
    settle(0.1);
    EXPECT_LT(selector.leadingEdge(), selector.trailingEdge())
        << "moving left the leading edge leads";
}

TEST_F(ModeSelectorTest, ReducedMotionMovesBothEdgesTogether) {
    QWidget parent;
    Environment::setReduceMotion(&parent, true);
    ModeSelector selector(FocusTab::start, &parent);
    selector.resize(400, ModeSelector::height);
    selector.setSelection(FocusTab::history);
    settle(0.1);
    EXPECT_DOUBLE_EQ(selector.leadingEdge(), selector.trailingEdge());
    EXPECT_GT(selector.leadingEdge(), 0.5);
    settle(0.11);
    EXPECT_EQ(selector.leadingEdge(), 2);
    EXPECT_EQ(selector.trailingEdge(), 2);
}

TEST_F(ModeSelectorTest, ButtonsPopAndTurnAmberWhenSelected) {
    ModeSelector selector;
    selector.resize(400, ModeSelector::height);
    ModeButton* history = selector.button(FocusTab::history);
    selector.setSelection(FocusTab::history);
    settle(0.08);
    EXPECT_EQ(history->iconColor(), Instrument::Palette::labelTertiary()) << "colour waits 0.08 s";
    double highest = 1;
    for (int i = 0; i < 30; ++i) {
        settle(AnimationClock::frameInterval);
        highest = std::max(highest, history->iconScale());
    }
    EXPECT_GT(highest, 1.1);
    EXPECT_EQ(history->iconScale(), 1);
    EXPECT_EQ(history->iconColor(), Instrument::Palette::amber());
    EXPECT_EQ(selector.button(FocusTab::start)->iconColor(), Instrument::Palette::labelTertiary());
}

TEST_F(ModeSelectorTest, AccessibleLabelsAndSelectedState) {
    QWidget window;
    ModeSelector selector(FocusTab::presets, &window);
    selector.resize(400, ModeSelector::height);
    window.show();
    for (FocusTab tab : FocusTabs::allCases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(selector.button(tab));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), FocusTabs::title(tab));
        EXPECT_EQ(a->state().checked, tab == FocusTab::presets);
        EXPECT_EQ(selector.button(tab)->toolTip(), FocusTabs::title(tab));
    }
}

TEST_F(ModeSelectorTest, PlateAndSelectedIconRender) {
    ModeSelector selector(FocusTab::presets);
    selector.resize(400, ModeSelector::height);
    selector.show();
    const QImage image = render(selector);
    const QColor plate = at(image, {200, 10});
    const QColor well = at(image, {70, 10});
    EXPECT_GT(plate.lightness(), well.lightness() + 20) << "the raised plate over the well";
    bool amber = false;
    for (int x = 190; x < 210 && !amber; ++x) {
        for (int y = 16; y < 32 && !amber; ++y) {
            const QColor c = at(image, {qreal(x), qreal(y)});
            amber = c.red() > 200 && c.green() > 120 && c.blue() < 80;
        }
    }
    EXPECT_TRUE(amber) << "the selected icon is amber";
}
