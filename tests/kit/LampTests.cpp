#include "KitFixture.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/GlowLayer.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QHBoxLayout>
#include <cmath>

using namespace tolvin;
using namespace tolvin::testing;
using P = Instrument::Palette;

namespace {

class LampTest : public KitFixture {
protected:
    // The lowest opacity over a stretch of time.
    double lowestOpacity(const Lamp& lamp, double seconds) {
        double low = 1;
        for (double t = 0; t < seconds; t += AnimationClock::frameInterval) {
            settle(AnimationClock::frameInterval);
            low = std::min(low, lamp.opacity());
        }
        return low;
    }
};

} // namespace

TEST_F(LampTest, BreathesOnlyWhenOnAskedAndMotionAllowed) {
    const struct {
        bool on, breathing, reduceMotion, breathes;
    } rows[] = {{true, true, false, true},
                {false, true, false, false},
                {true, false, false, false},
                {true, true, true, false}};
    for (const auto& row : rows) {
        QWidget parent;
        Environment::setReduceMotion(&parent, row.reduceMotion);
        Lamp lamp(8, P::amber(), &parent);
        lamp.setOn(row.on);
        lamp.setBreathing(row.breathing);
        parent.show();
        EXPECT_EQ(lamp.shouldBreathe(), row.breathes);
        const double low = lowestOpacity(lamp, 2.5);
        if (row.breathes) {
            EXPECT_NEAR(low, 0.4, 0.01) << "swings down to 0.4";
        } else {
            EXPECT_EQ(low, 1);
        }
    }
}

TEST_F(LampTest, BreathingCyclesEveryTwoPointFourSecondsAndStopsSoftly) {
    QWidget parent;
    Lamp lamp(8, P::amber(), &parent);
    lamp.setOn(true);
    lamp.setBreathing(true);
    parent.show();
    settle(1.2);
    EXPECT_NEAR(lamp.opacity(), 0.4, 0.01) << "dim after 1.2 s";
    settle(1.2);
    EXPECT_NEAR(lamp.opacity(), 1, 0.01) << "bright again";
    settle(0.6);
    lamp.setBreathing(false);
    settle(0.31);
    EXPECT_NEAR(lamp.opacity(), 1, 1e-9);
    EXPECT_FALSE(lamp.isDimAnimating()) << "the repetition has ended";
    Environment::setReduceMotion(&parent, true);
    lamp.setBreathing(true);
    EXPECT_FALSE(lamp.isDimAnimating()) << "reduce motion, seen through the environment";
    Environment::setReduceMotion(&parent, false);
    EXPECT_TRUE(lamp.isDimAnimating());
}

TEST_F(LampTest, PopsWhenSwitchedEvenWithReducedMotion) {
    QWidget parent;
    Environment::setReduceMotion(&parent, true);
    Lamp lamp(8, P::amber(), &parent);
    parent.show();
    double highest = 1;
    lamp.setOn(true);
    for (int i = 0; i < 30; ++i) {
        settle(AnimationClock::frameInterval);
        highest = std::max(highest, lamp.popScale());
    }
    EXPECT_GT(highest, 1.3) << "towards 1.7";
    EXPECT_EQ(lamp.popScale(), 1);
    double lowest = 1;
    lamp.setOn(false);
    for (int i = 0; i < 20; ++i) {
        settle(AnimationClock::frameInterval);
        lowest = std::min(lowest, lamp.popScale());
    }
    EXPECT_LT(lowest, 0.9) << "towards 0.7";
    EXPECT_EQ(lamp.popScale(), 1);
}

TEST_F(LampTest, OnShowsColourAndGlowOffShowsGreyOnly) {
    // The lamp draws beside itself, in its parent.
    QWidget parent;
    parent.resize(48, 48);
    Lamp lamp(8, P::stop(), &parent);
    lamp.move(20, 20);
    lamp.setOn(true);
    settle(1);
    const qreal c = QRectF(lamp.geometry()).center().x();
    const QImage lit = render(parent);
    const QColor dot = at(lit, {c, c});
    EXPECT_NEAR(dot.red(), P::stop().red(), 3);
    EXPECT_NEAR(dot.green(), P::stop().green(), 3);
    const QColor glow = at(lit, {c + 5.5, c});
    EXPECT_GT(glow.red(), P::panel().red() + 15) << "the glow reaches past the dot";

    lamp.setOn(false);
    settle(1);
    const QImage off = render(parent);
    const QColor grey = at(off, {c, c});
    EXPECT_NEAR(grey.red(), P::lampOff().red(), 2);
    EXPECT_NEAR(grey.blue(), P::lampOff().blue(), 2);
    EXPECT_EQ(at(off, {c + 5.5, c}), P::panel()) << "no glow whatever the colour";
}

TEST_F(LampTest, LaidOutAtItsDiameterWhileThePopAndGlowPaintBesideIt) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* lamp = new Lamp(8, P::amber());
    layout->addWidget(lamp);
    auto* label = new QWidget;
    label->setFixedSize(40, 16);
    layout->addWidget(label);
    row.show();
    EXPECT_EQ(lamp->sizeHint(), QSize(8, 8));
    EXPECT_EQ(lamp->width(), 8);
    EXPECT_EQ(label->x(), 8 + 6) << "the label sits right after the dot";
    const int m = Lamp::glowMargin(8);
    ASSERT_NE(lamp->glowLayer(), nullptr);
    EXPECT_EQ(lamp->glowLayer()->geometry(), lamp->geometry().adjusted(-m, -m, m, m));
    EXPECT_GE(m, int(std::ceil((1.7 - 1) * 8 / 2 + 4))) << "room for the pop and the blur";
}
