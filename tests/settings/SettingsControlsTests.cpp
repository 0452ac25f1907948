#include "SettingsFixture.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Views/Settings/PanelRule.h"
#include "Tolvin/Views/Settings/SettingsControls.h"
#include "Tolvin/Views/Settings/SettingsView.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QLabel>

using namespace tolvin;
using namespace tolvin::testing;
using Sound = InterfaceSound::Sound;

namespace {

class ControlsTest : public SettingsTest {
protected:
    SettingsToggle* toggleFor(const char* key) {
        auto* toggle = new SettingsToggle(new SettingsRowLabel(QStringLiteral("Row")),
                                          defaultsBool(tp.defaults, key), QStringLiteral("Row"));
        toggle->resize(400, 40);
        owned.reset(toggle);
        return toggle;
    }
    std::unique_ptr<QWidget> owned;
};

// What one click on a switch gives, by the two settings that gate it.
TEST_F(ControlsTest, ASwitchClickGivesKeyFeedbackThenItsSwitchHapticAndStoresTheOtherValue) {
    struct Case {
        bool haptics;
        bool keySounds;
        std::vector<HapticPattern> expectedHaptics;
        int expectedClicks;
    };
    const Case cases[] = {
        {true, true, {HapticPattern::Generic, HapticPattern::Alignment}, 2},
        {false, true, {}, 2},
        {true, false, {HapticPattern::Generic, HapticPattern::Alignment}, 0},
        {false, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "haptics " << c.haptics << " keys " << c.keySounds);
        haptic.performed.clear();
        const int downsBefore = played(Sound::keyDown);
        const int clicksBefore = clicks();
        tp.defaults.set(AppSettings::kSessionEndChimeEnabled, true);
        tp.defaults.set(AppSettings::kHapticsEnabled, c.haptics);
        tp.defaults.set(AppSettings::kKeySoundsEnabled, c.keySounds);
        SettingsToggle* toggle = toggleFor(AppSettings::kSessionEndChimeEnabled);
        InstrumentSwitch* control = toggle->control();
        EXPECT_TRUE(control->isOn());

        const QPointF centre = QRectF(control->rect()).center();
        press(control, centre);
        // Down: the key-down haptic and click only.
        const auto down = haptic.performed.size();
        EXPECT_EQ(down, c.haptics ? 1u : 0u);
        EXPECT_EQ(played(Sound::keyDown) - downsBefore, c.keySounds ? 1 : 0);
        EXPECT_EQ(clicks() - clicksBefore, c.keySounds ? 1 : 0);
        release(control, centre);

        std::vector<HapticPattern> patterns;
        for (const auto& [p, time] : haptic.performed) {
            patterns.push_back(p);
        }
        EXPECT_EQ(patterns, c.expectedHaptics);
        EXPECT_EQ(clicks() - clicksBefore, c.expectedClicks);
        EXPECT_FALSE(tp.defaults.boolForKey(AppSettings::kSessionEndChimeEnabled));
        settle();
        EXPECT_FALSE(control->isOn());
        EXPECT_DOUBLE_EQ(control->position(), 0);
    }
}

TEST_F(ControlsTest, ASwitchFollowsItsKeyAndSpringsBetweenItsEnds) {
    SettingsToggle* toggle = toggleFor(AppSettings::kBlockSoundEnabled);
    InstrumentSwitch* control = toggle->control();
    EXPECT_DOUBLE_EQ(control->position(), 0);
    click(control);
    EXPECT_TRUE(tp.defaults.boolForKey(AppSettings::kBlockSoundEnabled));
    // Mid-spring, then at the right end.
    AnimationClock::shared().advance(0.05);
    EXPECT_GT(control->position(), 0);
    EXPECT_LT(control->position(), 1);
    settle();
    EXPECT_DOUBLE_EQ(control->position(), 1);
    EXPECT_TRUE(control->isChecked());
    // Presented as a checkable toggle named by its row.
    EXPECT_TRUE(control->isCheckable());
    EXPECT_EQ(control->accessibleName(), QStringLiteral("Row"));
}

class SliderTest : public SettingsTest {
protected:
    SliderTest() {
        slider = std::make_unique<InstrumentSlider>(
            defaultsDouble(tp.defaults, AppSettings::kSoundVolume), QStringLiteral("Volume"),
            [this] { ++ended; }, QSizeF(18, 18), 8);
        // A travel of 200: x = 9 + 200 × fraction.
        slider->resize(218, 20);
    }
    int writes() const { return tp.defaults.writeCount(AppSettings::kSoundVolume); }
    std::unique_ptr<InstrumentSlider> slider;
    int ended = 0;
};

TEST_F(SliderTest, APressWithoutAMoveJumpsTheKnobAndStoresThatValueOnRelease) {
    EXPECT_EQ(slider->height(), 20);
    EXPECT_DOUBLE_EQ(slider->fraction(), 0.8);
    press(slider.get(), {59, 10});
    EXPECT_DOUBLE_EQ(slider->fraction(), 0.25);
    EXPECT_DOUBLE_EQ(slider->knobOffset(), 50);
    EXPECT_EQ(writes(), 0);
    release(slider.get(), {59, 10});
    EXPECT_DOUBLE_EQ(tp.defaults.doubleForKey(AppSettings::kSoundVolume), 0.25);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(slider->dragValue());
    // The fill runs from 2 points in to the knob's centre, 4 points tall and
    // half a point below the groove's middle.
    EXPECT_EQ(slider->fillRect(), QRectF(2, 8.5, 57, 4));
}

TEST_F(SliderTest, DragsPastEitherEndClampAndStoreOnlyAtRelease) {
    struct Case {
        qreal x;
        double expected;
    };
    for (const Case c : {Case{-80, 0.0}, Case{900, 1.0}}) {
        press(slider.get(), {120, 10});
        move(slider.get(), {c.x / 2, 10});
        move(slider.get(), {c.x, 10});
        EXPECT_DOUBLE_EQ(slider->fraction(), c.expected);
        release(slider.get(), {c.x, 10});
        EXPECT_DOUBLE_EQ(tp.defaults.doubleForKey(AppSettings::kSoundVolume), c.expected);
    }
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(ended, 2);
}

TEST_F(SliderTest, WhileDraggingTheKnobIgnoresOutsideChangesAndTheFillNeverGoesNegative) {
    press(slider.get(), {109, 10});
    tp.defaults.set(AppSettings::kSoundVolume, 0.1);
    EXPECT_DOUBLE_EQ(slider->fraction(), 0.5);
    release(slider.get(), {109, 10});
    EXPECT_DOUBLE_EQ(slider->fraction(), 0.5);

    tp.defaults.set(AppSettings::kSoundVolume, 0.0);
    EXPECT_DOUBLE_EQ(slider->fillWidth(), 7);
    // Narrower than its knob: a travel of 1, never 0 or less.
    slider->resize(10, 20);
    EXPECT_DOUBLE_EQ(slider->travel(), 1);
    press(slider.get(), {5, 10});
    EXPECT_DOUBLE_EQ(slider->fraction(), 0);
    release(slider.get(), {5, 10});
}

TEST_F(SliderTest, AssistiveAdjustmentsWriteDirectlyWithoutThePreview) {
    slider->setValueDirectly(0.4);
    EXPECT_DOUBLE_EQ(tp.defaults.doubleForKey(AppSettings::kSoundVolume), 0.4);
    EXPECT_EQ(ended, 0);
}

TEST_F(ControlsTest, ADisabledInlineKeyIsDimAndInert) {
    InlineKey key(QStringLiteral("Add"));
    int actions = 0;
    QObject::connect(&key, &QAbstractButton::clicked, [&] { ++actions; });
    key.resize(key.sizeHint());
    key.setEnabled(false);
    click(&key);
    settle();
    EXPECT_DOUBLE_EQ(key.drawnOpacity(), 0.4);
    EXPECT_DOUBLE_EQ(key.press(), 0);
    EXPECT_TRUE(haptic.performed.empty());
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(actions, 0);

    key.setEnabled(true);
    press(&key, {5, 5});
    EXPECT_TRUE(key.isKeyDown());
    EXPECT_EQ(haptics(HapticPattern::Generic), 1);
    release(&key, {5, 5});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_DOUBLE_EQ(key.drawnOpacity(), 1);
}

TEST_F(ControlsTest, AGroupRulesBetweenItsRowsAndShowsItsLabelOnlyWhenTitled) {
    struct Case {
        std::optional<QString> title;
        int rows;
        int rules;
    };
    for (const Case& c : {Case{std::nullopt, 1, 0}, Case{QStringLiteral("Keys"), 3, 2}}) {
        std::vector<QWidget*> rows;
        for (int i = 0; i < c.rows; ++i) {
            rows.push_back(new SettingsRowLabel(QStringLiteral("Row %1").arg(i)));
        }
        SettingsGroup group(c.title, rows);
        group.resize(400, group.sizeHint().height());
        group.show();
        EXPECT_EQ(group.rowCount(), c.rows);
        EXPECT_EQ(group.ruleCount(), c.rules);
        EXPECT_EQ(group.titleLabel() != nullptr, c.title.has_value());
        // Without a title the card starts at the top.
        if (!c.title) {
            EXPECT_EQ(group.card()->y(), 0);
        }
        for (QWidget* rule : group.rules()) {
            EXPECT_EQ(rule->height(), 1);
            EXPECT_EQ(rule->width(), group.card()->width());
        }
    }
}

TEST_F(ControlsTest, ARowLabelShowsItsDetailOnlyWhenGiven) {
    SettingsRowLabel label(QStringLiteral("Volume"));
    EXPECT_FALSE(label.detail());
    label.setDetail(QStringLiteral("No sound added yet."));
    EXPECT_EQ(label.detail(), QStringLiteral("No sound added yet."));
}

} // namespace

namespace {

TEST(PanelRuleTest, TheRuleIsOnePointAlongTheGivenEdgeInsideTheBounds) {
    struct Case {
        QRectF bounds;
        PanelRule::Edge edge;
        QRectF expected;
    };
    const Case cases[] = {
        {{0, 0, 400, 52}, PanelRule::Edge::top, {0, 0, 400, 1}},
        {{0, 0, 400, 52}, PanelRule::Edge::bottom, {0, 51, 400, 1}},
        {{0, 0, 176, 532}, PanelRule::Edge::leading, {0, 0, 1, 532}},
        {{0, 0, 176, 532}, PanelRule::Edge::trailing, {175, 0, 1, 532}},
        {{10, 20, 100, 30}, PanelRule::Edge::trailing, {109, 20, 1, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelRule::rect(c.bounds, c.edge), c.expected);
    }
}

TEST_F(ControlsTest, TheSidebarIsAWellWithTheRuleDownItsRightEdge) {
    Sidebar sidebar;
    sidebar.resize(Sidebar::kWidth, 560);
    const QImage image = render(sidebar, 1);
    for (int y : {0, 14, 280, 559}) {
        EXPECT_EQ(image.pixelColor(175, y), Instrument::Palette::rule()) << y;
    }
    EXPECT_EQ(image.pixelColor(174, 559), Instrument::Palette::well());
}

} // namespace
