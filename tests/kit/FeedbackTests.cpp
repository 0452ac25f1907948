#include "KitFixture.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/FieldBackground.h"
#include "Tolvin/Views/Theme/HeadShake.h"

using namespace tolvin;
using namespace tolvin::testing;
using E = Feedback::Event;

namespace {
class FeedbackTest : public KitFixture {};
} // namespace

TEST_F(FeedbackTest, EventsMapToTheirPatterns) {
    const struct {
        E event;
        std::optional<HapticPattern> pattern;
    } rows[] = {
        {E::keyDown, HapticPattern::Generic},
        {E::keyUp, std::nullopt},
        {E::switchOn, HapticPattern::Alignment},
        {E::switchOff, HapticPattern::Alignment},
        {E::selection, HapticPattern::Alignment},
        {E::sessionStart, HapticPattern::LevelChange},
        {E::sessionPause, HapticPattern::LevelChange},
        {E::sessionResume, HapticPattern::LevelChange},
        {E::sessionStop, HapticPattern::LevelChange},
        {E::sessionExtend, HapticPattern::LevelChange},
        {E::modeSwitch, HapticPattern::LevelChange},
    };
    for (const auto& row : rows) {
        haptics.performed.clear();
        EXPECT_EQ(Feedback::pattern(row.event), row.pattern);
        Feedback::play(row.event);
        EXPECT_EQ(haptics.performed.size(), row.pattern ? 1u : 0u);
    }
}

TEST_F(FeedbackTest, SettingIsReadAtEveryEvent) {
    tp.defaults.set("hapticsEnabled", false);
    Feedback::play(E::selection);
    Feedback::modeSwitched();
    EXPECT_TRUE(haptics.performed.empty());
    EXPECT_EQ(played(InterfaceSound::Sound::modeSwitch), 1) << "the click still plays";
    tp.defaults.set("hapticsEnabled", true);
    Feedback::play(E::selection);
    EXPECT_EQ(haptics.performed.size(), 1u) << "no restart needed";
    tp.defaults.set("keySoundsEnabled", false);
    Feedback::modeSwitched();
    EXPECT_EQ(haptics.performed.size(), 2u);
    EXPECT_EQ(played(InterfaceSound::Sound::modeSwitch), 1) << "key sounds off silences it";
}

TEST_F(FeedbackTest, NoHapticsLayerIsHarmless) {
    tp.platform.haptics = nullptr;
    Feedback::play(E::keyDown);
    Feedback::modeSwitched();
}

TEST(Environment, NearestSettingWins) {
    QWidget top, middle(&top), leaf(&middle);
    EXPECT_TRUE(Environment::keyClicks(&leaf)) << "default";
    EXPECT_FALSE(Environment::reduceMotion(&leaf));
    Environment::setKeyClicks(&top, false);
    EXPECT_FALSE(Environment::keyClicks(&leaf));
    Environment::setKeyClicks(&middle, true);
    EXPECT_TRUE(Environment::keyClicks(&leaf));
    EXPECT_FALSE(Environment::keyClicks(&top));
    Environment::clear(&middle, Environment::keyClicksKey);
    EXPECT_FALSE(Environment::keyClicks(&leaf));
    Environment::setGlobal(Environment::reduceMotionKey, true);
    EXPECT_TRUE(Environment::reduceMotion(&leaf));
    Environment::setReduceMotion(&middle, false);
    EXPECT_FALSE(Environment::reduceMotion(&leaf));
    Environment::setGlobal(Environment::reduceMotionKey, QVariant());
}

TEST(FieldBackground, RingFadesOverAFifthOfASecond) {
    auto& clock = AnimationClock::shared();
    FieldBackground field;
    field.setFocused(true);
    clock.advance(0.1);
    EXPECT_GT(field.ringOpacity(), 0.1);
    EXPECT_LT(field.ringOpacity(), 0.35);
    clock.advance(0.11);
    EXPECT_DOUBLE_EQ(field.ringOpacity(), 0.35);
    field.setFocused(false);
    clock.advance(0.21);
    EXPECT_EQ(field.ringOpacity(), 0);
}

TEST(HeadShake, EachTriggerChangeShakesOnceFromZero) {
    auto& clock = AnimationClock::shared();
    HeadShake shake;
    shake.setTrigger(0);
    EXPECT_EQ(shake.offset(), 0) << "an unchanged trigger does nothing";
    shake.setTrigger(1);
    clock.advance(0.06);
    EXPECT_NEAR(shake.offset(), -8, 0.5);
    clock.advance(0.08);
    EXPECT_NEAR(shake.offset(), 7, 0.5);
    clock.advance(0.5);
    EXPECT_EQ(shake.offset(), 0);
    EXPECT_EQ(shake.boundingRectFor(QRectF(0, 0, 100, 20)), QRectF(-9, 0, 118, 20))
        << "the drawing may leave the frame; the layout does not move";
}
