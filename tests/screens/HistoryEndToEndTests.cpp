// The real program driven by real input: a session ends and shows in the
// history tab; a press-drag left on its card uncovers the keys and "Save"
// makes a preset, which the presets tab starts; pulls by press-drag and by
// wheel open the clear-all alert, and "Clear All" empties the stored
// history. A private X server with openbox and a private bus.

#include "Tolvin/Models/FocusSession.h"
#include "tests/shell/ProgramFixture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// Points inside the popover (400 x 578) where the controls sit by their
// layout numbers: the header is 76 high, the mode selector's row ends at 136
// and the lists start 22 below it.
const QPoint kGoalField{200, 207};
const QPoint kStopKey{200, 532};
const QPoint kPresetsTab{200, 114};
const QPoint kHistoryTab{318, 114};
// The first card of a list, its row's "Save" key once open, and the first
// preset card's "Start" key (a card with a one-line title and nothing
// blocked).
const QPoint kFirstCard{200, 190};
const QPoint kSaveKey{279, 200};
const QPoint kPresetStart{200, 224};
// The alert's "Clear All" key.
const QPoint kClearAll{265, 307};

class HistoryEndToEndTest : public ::testing::Test, protected ProgramFixture {
protected:
    HistoryEndToEndTest() : ProgramFixture(QStringLiteral(TOLVIN_PROGRAM), {.click = 250}) {}

    void SetUp() override {
        ASSERT_EQ(failure(), "");
        // Silent keys: other tests listen to the same sound server.
        ASSERT_TRUE(tree.writeDefaults({{"keySoundsEnabled", false}}));
    }

    std::vector<FocusSession> history() const {
        const auto data = tree.storedData("sessionHistory");
        return data ? decodeSessions(*data).value_or(std::vector<FocusSession>{})
                    : std::vector<FocusSession>{};
    }
    std::vector<FocusPreset> presets() const {
        const auto data = tree.storedData("savedPresets");
        return data ? decodePresets(*data).value_or(std::vector<FocusPreset>{})
                    : std::vector<FocusPreset>{};
    }
    std::optional<FocusSession> current() const {
        const auto data = tree.storedData("currentSession");
        return data ? decodeSession(*data) : std::nullopt;
    }

    std::optional<xcb_window_t> popover() { return windows.popover(); }
    QPoint at(QPoint inPopover) { return input.at(*popover(), inPopover); }
    void moveTo(QPoint inPopover) { input.moveTo(at(inPopover)); }
    void click(QPoint inPopover) { input.click(at(inPopover)); }
    // Presses at `from`, moves to `to` in small steps, lets go.
    void drag(QPoint from, QPoint to) {
        input.drag(at(from), at(to), 12, 15);
        pauseFor(400);
    }

    void openPopover() {
        for (int attempt = 0; attempt < 5 && !popover(); ++attempt) {
            const auto strip = windows.waitForStatusStrip();
            ASSERT_TRUE(strip.has_value());
            input.click(probe.geometry(*strip).center());
            waitUntil([&] { return popover().has_value(); }, 1500);
        }
        ASSERT_TRUE(waitUntil([&] { return popover().has_value(); }, 15000)) << "the popover opens";
        pauseFor(400);
    }

    // Whether a strip of the popover reads mostly in one colour (the
    // alert's red key, the armed pill...).
    double share(const QRect& area, const QColor& tone) {
        return windows.share(*popover(), area, tone);
    }

    // Waits until an area shows a colour (a card's white title, the amber
    // of a key or of a duration).
    bool waitForTone(const QRect& area, const QColor& tone, double atLeast = 0.003) {
        return waitUntil([&] { return popover() && share(area, tone) > atLeast; }, 15000);
    }

    void screenshot(const QString& name) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/screens/screenshots");
        QDir().mkpath(dir);
        if (auto w = popover()) {
            probe.grab(probe.geometry(*w))
                .save(dir + QStringLiteral("/history-") + name + QStringLiteral(".png"));
        }
    }

    // Starts a session from the start form and stops it: one history entry.
    void focusAndStop(const QString& goal) {
        click(kGoalField);
        input.type(goal);
        input.key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil([&] { return current().has_value(); }, 15000)) << "started";
        pauseFor(800);
        click(kStopKey);
        ASSERT_TRUE(waitUntil([&] { return !current().has_value(); }, 15000)) << "stopped";
        pauseFor(800);
    }
};

TEST_F(HistoryEndToEndTest, SeenSavedStartedAndCleared) {
    ASSERT_TRUE(tolvin.start(tree.environment()));
    openPopover();
    focusAndStop(QStringLiteral("Write the report"));
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].outcome, SessionOutcome::endedEarly);

    // The history tab shows the card; a press-drag left uncovers its keys.
    const QColor white(235, 235, 235), amber(255, 176, 32);
    const QRect firstTitle(36, 170, 160, 24);
    click(kHistoryTab);
    ASSERT_TRUE(waitForTone(firstTitle, white)) << "the card's goal shows";
    screenshot(QStringLiteral("tab"));
    const QRect keysArea(178, kFirstCard.y() - 20, 202, 40);
    const double before = share(keysArea, amber);
    drag(kFirstCard + QPoint(100, 0), kFirstCard + QPoint(-80, 4));
    EXPECT_TRUE(waitUntil([&] { return share(keysArea, amber) > before + 0.003; }, 5000))
        << "the amber play key shows";
    screenshot(QStringLiteral("row-open"));

    // "Save" makes a preset.
    click(kSaveKey);
    ASSERT_TRUE(waitUntil([&] { return presets().size() == 1; }, 15000)) << "a preset is stored";
    EXPECT_EQ(presets()[0].name, "Write the report");
    EXPECT_EQ(presets()[0].sourceSessionId, history()[0].id);

    // The presets tab shows it, and its "Start" key starts it after a goal.
    click(kPresetsTab);
    ASSERT_TRUE(waitForTone(QRect(320, 165, 50, 30), amber)) << "the preset's duration shows";
    screenshot(QStringLiteral("presets"));
    click(kPresetStart);
    ASSERT_TRUE(waitForTone(QRect(290, 110, 70, 40), amber)) << "the goal sheet shows";
    pauseFor(200);
    input.type(QStringLiteral("Edit the report"));
    input.key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return current().has_value(); }, 15000)) << "the preset started";
    EXPECT_EQ(current()->goal, "Edit the report");
    EXPECT_EQ(current()->duration, presets()[0].duration);
    pauseFor(800);
    click(kStopKey);
    ASSERT_TRUE(waitUntil([&] { return history().size() == 2; }, 15000));
    pauseFor(800);

    // Back on the presets tab (where the session started); to the history.
    ASSERT_TRUE(waitForTone(QRect(320, 165, 50, 30), amber)) << "the presets tab is back";
    click(kHistoryTab);
    ASSERT_TRUE(waitForTone(firstTitle, white));

    // A press-drag down pulls; letting go armed asks first; Escape cancels.
    drag(kFirstCard, kFirstCard + QPoint(0, 140));
    screenshot(QStringLiteral("alert"));
    const QColor red(232, 72, 72);
    const QRect alertKeys(50, 250, 300, 120);
    ASSERT_TRUE(waitUntil([&] { return share(alertKeys, red) > 0.003; }, 5000))
        << "the alert's red key shows";
    input.key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return share(alertKeys, red) < 0.001; }, 5000))
        << "Escape closes the alert";
    EXPECT_EQ(history().size(), 2u) << "Cancel keeps the history";

    // Wheel notches at the top pull too; "Clear All" empties the store.
    moveTo(kFirstCard);
    XdotoolInput::xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                           QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("4")});
    pauseFor(600);
    screenshot(QStringLiteral("alert-by-wheel"));
    ASSERT_TRUE(waitUntil([&] { return share(alertKeys, red) > 0.003; }, 5000))
        << "the alert shows again";
    click(kClearAll);
    ASSERT_TRUE(waitUntil([&] { return history().empty(); }, 15000));
    const auto data = tree.storedData("sessionHistory");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "[]");
    EXPECT_EQ(presets().size(), 1u) << "presets stay";
    pauseFor(600);
    screenshot(QStringLiteral("cleared"));
}

} // namespace
