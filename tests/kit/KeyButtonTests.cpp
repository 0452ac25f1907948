#include "KitFixture.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/GlowLayer.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace tolvin;
using namespace tolvin::testing;
using Sound = InterfaceSound::Sound;

namespace {

KeyButtonStyle keyStyle(bool on = false) {
    return {Bevel::key(), Bevel::latched(), 8, on};
}

void mouse(QWidget& w, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void press(QWidget& w) {
    mouse(w, QEvent::MouseButtonPress, QRectF(w.rect()).center());
}
void release(QWidget& w) {
    mouse(w, QEvent::MouseButtonRelease, QRectF(w.rect()).center());
}

void hover(QWidget& w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&w, &e);
}

class KeyButtonTest : public KitFixture {};

} // namespace

TEST_F(KeyButtonTest, MousePressClicksDownAndUpAndRunsTheAction) {
    KeyButton key("Start", keyStyle());
    key.resize(120, 40);
    int actions = 0;
    QObject::connect(&key, &QAbstractButton::clicked, [&] {
        ++actions;
        EXPECT_EQ(played(Sound::keyUp), 1) << "the key is up before the action runs";
    });
    press(key);
    EXPECT_TRUE(key.isKeyDown());
    EXPECT_EQ(played(Sound::keyDown), 1);
    ASSERT_EQ(haptics.performed.size(), 1u);
    EXPECT_EQ(haptics.performed[0], HapticPattern::Generic);
    settle(0.5);
    EXPECT_NEAR(key.labelOffset(), 1.5, 0.01);
    EXPECT_NEAR(key.capScale(), 0.975, 0.001);
    release(key);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(played(Sound::keyUp), 1);
    EXPECT_EQ(haptics.performed.size(), 1u) << "key-up gives no haptic";
    settle(1.5);
    EXPECT_NEAR(key.labelOffset(), 0, 0.01);
}

TEST_F(KeyButtonTest, SpaceBarPressesTheKey) {
    KeyButton key("Go", PrimaryKeyButtonStyle{});
    key.resize(120, 60);
    int actions = 0;
    QObject::connect(&key, &QAbstractButton::clicked, [&] { ++actions; });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&key, &down);
    EXPECT_TRUE(key.isKeyDown());
    settle(0.5);
    EXPECT_NEAR(key.labelOffset(), 2, 0.01);
    EXPECT_NEAR(key.glowOpacity(), 0.45, 0.01);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&key, &up);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(KeyButtonTest, FeedbackFollowsTheSettingsAndTheSubtree) {
    const struct {
        const char* name;
        KeyButton::Style style;
        bool keySounds, hapticsOn, subtreeClicks;
        int clicks, haptics;
    } rows[] = {
        {"plain key", keyStyle(), true, true, true, 2, 1},
        {"clicks off in subtree", keyStyle(), true, true, false, 0, 1},
        {"key sounds off", keyStyle(), false, true, true, 0, 1},
        {"haptics off", keyStyle(), true, false, true, 2, 0},
        {"nudge", NudgeButtonStyle{}, true, true, true, 2, 0},
        {"nudge link", NudgeLinkStyle{Instrument::Palette::amber(), 12}, true, true, true, 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tp.defaults.set("keySoundsEnabled", row.keySounds);
        tp.defaults.set("hapticsEnabled", row.hapticsOn);
        const int clicksBefore = clicks();
        haptics.performed.clear();
        QWidget parent;
        Environment::setKeyClicks(&parent, row.subtreeClicks);
        QWidget middle(&parent);
        KeyButton key("K", row.style, &middle);
        key.resize(60, 30);
        press(key);
        release(key);
        EXPECT_EQ(clicks() - clicksBefore, row.clicks);
        EXPECT_EQ(int(haptics.performed.size()), row.haptics);
        settle();
    }
}

TEST_F(KeyButtonTest, DisabledKeyNeitherMovesNorClicks) {
    KeyButton key("Off", keyStyle());
    key.resize(80, 30);
    key.setEnabled(false);
    press(key);
    settle(0.5);
    EXPECT_FALSE(key.isKeyDown());
    EXPECT_EQ(key.labelOffset(), 0);
    EXPECT_EQ(key.capScale(), 1);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(haptics.performed.empty());
}

TEST_F(KeyButtonTest, LatchedLabelRestsLowerAndHoverDoesNotBrightenIt) {
    KeyButton plain("A", keyStyle(false)), latched("B", keyStyle(true));
    for (KeyButton* k : {&plain, &latched}) {
        k->resize(80, 30);
        hover(*k);
    }
    settle(1);
    EXPECT_EQ(plain.labelOffset(), 0);
    EXPECT_NEAR(latched.labelOffset(), 0.5, 1e-6);
    EXPECT_NEAR(plain.brightness(), 0.03, 1e-6);
    EXPECT_EQ(latched.brightness(), 0);
    plain.setOn(true);
    settle(0.1);
    EXPECT_GT(plain.latchAmount(), 0.3) << "the latch cross-fades on its spring";
    EXPECT_LT(plain.latchAmount(), 1.0);
}

TEST_F(KeyButtonTest, DisabledPrimaryStillGlowsFaintlyUnderThePointer) {
    KeyButton key("Start", PrimaryKeyButtonStyle{});
    key.resize(160, 72);
    key.setEnabled(false);
    hover(key);
    settle(1);
    EXPECT_NEAR(key.glowOpacity(), 0.18, 1e-6);
    EXPECT_EQ(key.brightness(), 0);
}

TEST_F(KeyButtonTest, LatchedKeyShowsItsSunkenBands) {
    KeyButton key("On", keyStyle(true));
    key.resize(100, 30);
    const QImage image = render(key);
    const QColor top = at(image, {50, 0.5});
    const QColor bottom = at(image, {50, 29.5});
    EXPECT_LT(top.lightness(), 10) << "2-point dark band on top";
    EXPECT_LT(top.lightness(), at(image, {50, 1.5}).lightness() + 1);
    EXPECT_GT(bottom.lightness(), 40) << "1-point light band at the bottom";
    EXPECT_NEAR(bottom.red(), 66, 4);

    key.setOn(false);
    settle(1);
    const QImage raised = render(key);
    EXPECT_GT(at(raised, {50, 0.5}).lightness(), 40) << "raised: light top";
    EXPECT_LT(at(raised, {50, 29.5}).lightness(), 10) << "raised: dark bottom";
}

TEST_F(KeyButtonTest, PrimaryGlowsAroundItsCapOnlyWhilePressed) {
    // The glow paints beside the key, in its parent.
    QWidget parent;
    parent.resize(220, 104);
    KeyButton key("Go", PrimaryKeyButtonStyle{}, &parent);
    key.setGeometry(30, 30, 160, 44);
    const QPointF besideCap(key.geometry().center().x() + 0.5, key.y() - 4);
    const QColor resting = at(render(parent), besideCap);
    EXPECT_EQ(resting, Instrument::Palette::panel()) << "no glow at rest";
    EXPECT_GT(at(render(parent), QRectF(key.geometry()).center()).red(), 200) << "amber face";
    press(key);
    settle(0.5);
    const QColor glowing = at(render(parent), besideCap);
    EXPECT_GT(glowing.red(), resting.red() + 20);
    EXPECT_GT(glowing.red(), glowing.blue() + 15) << "amber";
    release(key);
}

TEST_F(KeyButtonTest, APrimaryKeyIsLaidOutAtItsCapsSizeAndItsGlowFollowsIt) {
    QWidget panel;
    panel.setFixedWidth(360);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);
    auto* above = new QWidget;
    above->setFixedHeight(30);
    layout->addWidget(above);
    auto* key = new KeyButton("Back to work!", PrimaryKeyButtonStyle{});
    key->setFont(Instrument::instrumentFont(12, QFont::Medium, true));
    key->setContentsMargins(0, 10, 0, 10);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(key);
    panel.show();
    const int label = QFontMetrics(key->font()).height();
    EXPECT_EQ(key->sizeHint().height(), label + 20) << "label and padding, nothing more";
    EXPECT_EQ(key->geometry(), QRect(20, 68, 320, label + 20));
    EXPECT_EQ(panel.height(), 20 + 30 + 18 + label + 20 + 20);
    EXPECT_EQ(key->capRect(), QRectF(0, 0, 320, label + 20));

    GlowLayer* glow = key->glowLayer();
    ASSERT_NE(glow, nullptr);
    const int m = KeyButton::glowMargin;
    EXPECT_EQ(glow->parentWidget(), &panel);
    EXPECT_EQ(glow->geometry(), key->geometry().adjusted(-m, -m, m, m));
    EXPECT_TRUE(glow->isVisible());
    EXPECT_TRUE(glow->testAttribute(Qt::WA_TransparentForMouseEvents));
    const auto children = panel.children();
    EXPECT_EQ(children.indexOf(glow) + 1, children.indexOf(key)) << "stacked just under the key";

    key->move(40, 80);
    EXPECT_EQ(glow->geometry(), key->geometry().adjusted(-m, -m, m, m));
    key->raise();
    EXPECT_EQ(panel.children().indexOf(glow) + 1, panel.children().indexOf(key));
    key->hide();
    EXPECT_FALSE(glow->isVisible());
    key->show();
    EXPECT_TRUE(glow->isVisible());
    QWidget other;
    key->setParent(&other);
    EXPECT_EQ(glow->parentWidget(), &other);
    key->setKeyStyle(keyStyle());
    EXPECT_EQ(key->glowLayer(), nullptr) << "ordinary keys have no glow";
    EXPECT_EQ(other.findChildren<GlowLayer*>().size(), 0);
}

TEST_F(KeyButtonTest, AccessibleAsAButtonNamedByItsLabel) {
    QWidget window;
    KeyButton key("Back to work!", PrimaryKeyButtonStyle{}, &window);
    window.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&key);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Back to work!");
}
