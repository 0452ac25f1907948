// The real program driven by real input: the settings window opened from the
// status item's menu, panes switched and remembered over a relaunch, the volume
// dragged, the login item switched, a category made with a site and an app,
// a session blocking it started from the popover, and everything reset; under
// a private X server with openbox and a private bus.

#include "Tolvin/Models/FocusSession.h"
#include "tests/shell/ProgramFixture.h"

#include <QColor>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// The app the category blocks: the tests' own X client, known by its entry.
constexpr const char* kAppName = "Tolvin Test Client";
constexpr const char* kClientClass = "TolvinDeepWork";

// Points in the settings window (720 x 560) and the app picker (480 x 560)
// where the controls sit by their layout numbers.
const QSize kWindowSize{720, 560};
const QPoint kBlockingItem{87, 57};
const QPoint kSoundItem{87, 91};
const QPoint kGeneralItem{87, 125};
const QPoint kLoginSwitch{652, 118};
// Without an update feed: two rows in the first group.
const QPoint kResetLink{258, 308};
const QPoint kResetAction{448, 331};
const QPoint kNewCategory{447, 450};
const QPoint kAddApps{447, 184};
const QPoint kPickerSearch{251, 91};
const QPoint kPickerFirstRow{240, 166};
const int kSliderTop = 106;
const int kSliderLeft = 347;
const int kSliderTravel = 284;
// Points in the popover (400 x 578): the goal field, the seventh category chip
// (the first user category) once the form is scrolled to its end, and the
// start key under the form.
const QSize kPopoverSize{400, 578};
const QPoint kGoalField{200, 207};
const QPoint kSeventhCategory{107, 386};
const QPoint kStartKey{200, 528};
const QPoint kStopKey{200, 532};

class SettingsEndToEndTest : public ::testing::Test, protected ProgramFixture {
protected:
    SettingsEndToEndTest()
        : ProgramFixture(QStringLiteral(TOLVIN_PROGRAM), {.click = 250, .type = 150, .key = 200}) {}

    void SetUp() override {
        ASSERT_EQ(failure(), "");
        // Silent keys: other tests listen to the same sound server.
        ASSERT_TRUE(tree.writeDefaults({{"keySoundsEnabled", false}}));
        ASSERT_TRUE(tree.writeEntry(
            QStringLiteral("tolvin-test-client"),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=") + QLatin1String(kAppName) +
                QStringLiteral("\nExec=") + QStringLiteral(TOLVIN_X11_TEST_CLIENT) +
                QStringLiteral(" --class deep,") + QLatin1String(kClientClass) +
                QStringLiteral("\nStartupWMClass=") + QLatin1String(kClientClass) +
                QStringLiteral("\n")));
        // Another app, which the picker's search leaves out.
        ASSERT_TRUE(tree.writeEntry(
            QStringLiteral("alpha-notes"),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Alpha Notes\nExec=true\n")));
    }

    QString autostartFolder() const { return tree.path(QStringLiteral("config/autostart")); }
    bool autostartEntryExists() const {
        return !QDir(autostartFolder())
                    .entryList({QStringLiteral("*.desktop")}, QDir::Files)
                    .isEmpty();
    }

    std::optional<std::string> storedText(const std::string& key) const {
        return tree.storedText(key);
    }
    std::optional<double> storedVolume() const { return tree.storedNumber("soundVolume"); }
    std::optional<FocusSession> storedSession() const {
        const auto data = tree.storedData("currentSession");
        return data ? decodeSession(*data) : std::nullopt;
    }
    std::optional<std::vector<BlockCategory>> storedCategories() const {
        const auto data = tree.storedData("blockCategories");
        return data ? decodeCategories(*data) : std::nullopt;
    }
    std::optional<BlockCategory> storedCategory(const std::string& name) const {
        for (const auto& category : storedCategories().value_or(std::vector<BlockCategory>{})) {
            if (category.name == name) {
                return category;
            }
        }
        return std::nullopt;
    }

    QProcessEnvironment environment() const {
        auto env = tree.environment();
        // No sound server: the volume's preview plays whatever the key-sound
        // switch says, and other tests listen to the shared one.
        env.insert(QStringLiteral("PULSE_SERVER"), tree.path(QStringLiteral("no-server")));
        return env;
    }

    void launch() { ASSERT_TRUE(tolvin.start(environment())); }
    void quit() { tolvin.quit(); }

    std::optional<xcb_window_t> settings() { return windows.sized(kWindowSize); }
    std::optional<xcb_window_t> picker() { return windows.picker(); }
    std::optional<xcb_window_t> popover() { return windows.sized(kPopoverSize); }
    std::optional<xcb_window_t> blockAlert() { return windows.blockAlert(); }

    QPoint at(xcb_window_t w, QPoint point) { return input.at(w, point); }
    void click(xcb_window_t w, QPoint point) { input.click(w, point); }
    void type(const QString& text) { input.type(text); }
    void key(const QString& name) { input.key(name); }

    // "Settings…" from the status item's menu: a right click on the item, then
    // the keys to the second entry (About, Settings…, Quit).
    xcb_window_t openSettings() {
        const auto strip = windows.waitForStatusStrip();
        EXPECT_TRUE(strip.has_value()) << "the status strip shows";
        for (int attempt = 0; attempt < 3 && strip && !settings(); ++attempt) {
            input.click(probe.geometry(*strip).center(), 3);
            if (!waitUntil([&] { return probe.keyboardGrabbedElsewhere(); }, 5000)) {
                continue;
            }
            key(QStringLiteral("Down Down Return"));
            waitUntil([&] { return settings().has_value(); }, 5000);
        }
        EXPECT_TRUE(waitUntil([&] { return settings().has_value(); }, 15000))
            << "Settings… opens the window";
        pauseFor(400);
        return settings().value_or(0);
    }

    bool badgeReads(const QColor& tone, const QColor& other) {
        return windows.badgeReads(tone, other);
    }

    // A left click on the status strip. A click that comes just after the
    // popover closed itself is taken for the click that closed it; so it
    // tries again.
    xcb_window_t openPopover() {
        const auto strip = windows.waitForStatusStrip();
        EXPECT_TRUE(strip.has_value()) << "the status strip shows";
        for (int attempt = 0; strip && attempt < 5 && !popover(); ++attempt) {
            input.click(probe.geometry(*strip).center());
            waitUntil([&] { return popover().has_value(); }, 1500);
        }
        EXPECT_TRUE(waitUntil([&] { return popover().has_value(); }, 15000)) << "the popover opens";
        EXPECT_TRUE(waitUntil(
            [&] { return badgeReads(kAmber, kGreen) || badgeReads(kGreen, kAmber); }, 15000))
            << "its first frame is on screen";
        return popover().value_or(0);
    }

    // Runs `action` and waits until the window's `area` shows something else.
    void untilChanged(xcb_window_t w, QRect area, const std::function<void()>& action) {
        EXPECT_TRUE(windows.changes(w, area, action)) << "the screen shows the change";
    }

    // Waits until the window's `area` has shown the same for a while.
    void untilSteady(xcb_window_t w, QRect area) {
        EXPECT_TRUE(windows.settles(w, area)) << "the screen settles";
    }

    // "Back to work!" on the block alert, once it shows.
    void dismissBlockAlert() {
        ASSERT_TRUE(waitUntil([&] { return blockAlert().has_value(); }, 15000))
            << "the block alert shows";
        const xcb_window_t alert = *blockAlert();
        untilSteady(alert, QRect(QPoint(), probe.geometry(alert).size()));
        click(alert, {180, probe.geometry(alert).height() - 39});
        EXPECT_TRUE(waitUntil([&] { return !blockAlert().has_value(); }, 15000))
            << "\"Back to work!\" dismisses it";
    }

    // The client's first window, once it has said which it is.
    std::optional<xcb_window_t> startClient() {
        return client.start(environment(),
                            {QStringLiteral("--class"), QStringLiteral("deep,") + kClientClass});
    }

    // The settings window, or the window given.
    void screenshot(const QString& name, std::optional<xcb_window_t> w = std::nullopt) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/settings/screenshots");
        QDir().mkpath(dir);
        if (!w) {
            w = settings();
        }
        if (w) {
            probe.grab(probe.geometry(*w)).save(dir + QLatin1Char('/') + name + ".png");
        }
    }

    ClientProgram client{QStringLiteral(TOLVIN_X11_TEST_CLIENT)};
    const QColor kAmber{255, 176, 32};
    const QColor kGreen{63, 191, 104};
};

TEST_F(SettingsEndToEndTest, PanesVolumeLoginItemCategoriesAndResetByRealInput) {
    launch();
    xcb_window_t w = openSettings();
    ASSERT_NE(w, 0u);
    EXPECT_EQ(probe.name(w), QStringLiteral("Settings"));
    screenshot(QStringLiteral("sound"));

    // The volume: stored only once the button comes up.
    const int y = kSliderTop + 10;
    const QPoint from = at(w, {kSliderLeft + 9 + int(kSliderTravel * 0.8), y});
    const QPoint to = at(w, {kSliderLeft + 9 + int(kSliderTravel * 0.3), y});
    input.press(from);
    pauseFor(100);
    for (int step = 1; step <= 5; ++step) {
        const int x = from.x() + (to.x() - from.x()) * step / 5;
        input.moveTo({x, to.y()});
        pauseFor(60);
    }
    pauseFor(400);
    EXPECT_FALSE(storedVolume()) << "nothing stored while the knob is held";
    input.release();
    ASSERT_TRUE(waitUntil([&] { return storedVolume().has_value(); }, 5000));
    EXPECT_NEAR(*storedVolume(), 0.3, 0.01);

    // Panes by clicks, remembered over a relaunch.
    click(w, kGeneralItem);
    EXPECT_TRUE(waitUntil([&] { return storedText("settingsPane") == "general"; }, 5000));
    screenshot(QStringLiteral("general"));
    quit();
    launch();
    w = openSettings();
    ASSERT_NE(w, 0u);
    // The login switch is there only on the general pane.
    click(w, kLoginSwitch);
    EXPECT_TRUE(waitUntil([&] { return autostartEntryExists(); }, 5000))
        << "the general pane came back and its switch wrote the autostart entry";
    click(w, kLoginSwitch);
    EXPECT_TRUE(waitUntil([&] { return !autostartEntryExists(); }, 5000))
        << "the autostart entry is removed";

    // A category: its name, a site, an app through the picker, back with Ctrl+[.
    click(w, kBlockingItem);
    EXPECT_TRUE(waitUntil([&] { return storedText("settingsPane") == "blocking"; }, 5000));
    click(w, kNewCategory);
    pauseFor(500);
    type(QStringLiteral("Deep work"));
    key(QStringLiteral("Return"));
    type(QStringLiteral("https://www.Example.com/today"));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto c = storedCategory("Deep work");
            return c && c->websites == std::vector<std::string>{"example.com"};
        },
        5000))
        << "the category is stored with its normalised site";
    click(w, kAddApps);
    ASSERT_TRUE(waitUntil([&] { return picker().has_value(); }, 10000)) << "the picker opens";
    const xcb_window_t sheet = *picker();
    click(sheet, kPickerSearch);
    untilChanged(sheet, QRect(0, 130, 480, 300), [&] { type(QStringLiteral("test cli")); });
    click(sheet, kPickerFirstRow);
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !picker().has_value(); }, 10000)) << "Return closes it";
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto c = storedCategory("Deep work");
            return c && c->apps == std::vector<std::string>{kAppName};
        },
        5000))
        << "the app chosen in the picker is stored";
    screenshot(QStringLiteral("category-page"));
    key(QStringLiteral("ctrl+bracketleft"));
    pauseFor(600);
    screenshot(QStringLiteral("category-list"));
    EXPECT_TRUE(storedCategory("Deep work").has_value()) << "a named category stays";

    // A session blocking the category, started from the popover: its goal,
    // the category's chip below the built-in ones, the start key.
    xcb_window_t pop = openPopover();
    ASSERT_NE(pop, 0u);
    EXPECT_TRUE(badgeReads(kAmber, kGreen)) << "Ready";
    click(pop, kGoalField);
    type(QStringLiteral("Write the chapter"));
    const QPoint middle = at(pop, {200, 350});
    input.moveTo(middle);
    untilChanged(pop, QRect(0, 140, 400, 340), [&] { input.wheel(QStringLiteral("5"), 10); });
    untilSteady(pop, QRect(0, 140, 400, 340));
    untilChanged(pop, QRect(kSeventhCategory - QPoint(60, 15), QSize(120, 30)),
                 [&] { click(pop, kSeventhCategory); });
    screenshot(QStringLiteral("popover-chosen"), pop);
    click(pop, kStartKey);
    ASSERT_TRUE(waitUntil([&] { return storedSession().has_value(); }, 15000))
        << "the session is stored";
    const auto session = storedSession();
    EXPECT_EQ(session->goal, "Write the chapter");
    EXPECT_TRUE(session->isActive);
    ASSERT_EQ(session->blockCategories.size(), 1u);
    EXPECT_EQ(session->blockCategories[0].name, "Deep work");
    EXPECT_EQ(session->blockCategories[0].apps, std::vector<std::string>{kAppName});
    EXPECT_TRUE(waitUntil([&] { return badgeReads(kGreen, kAmber); }, 15000)) << "Focusing";

    // The category's app, in front as it starts, is hidden and its alert shows;
    // brought to the front again, it is hidden again with a new alert.
    const auto clientWindow = startClient();
    ASSERT_TRUE(clientWindow.has_value()) << "the client shows a window";
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(*clientWindow) == 3; }, 15000))
        << "the category's app is hidden";
    dismissBlockAlert();
    EXPECT_EQ(probe.wmState(*clientWindow), 3u) << "the app stays hidden";
    XdotoolInput::xdotool({QStringLiteral("windowactivate"), QString::number(*clientWindow)});
    ASSERT_TRUE(waitUntil([&] { return blockAlert().has_value(); }, 15000))
        << "the app brought to the front is seen";
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(*clientWindow) == 3; }, 15000))
        << "and hidden again";
    dismissBlockAlert();

    // Stopped from the popover (which the alert closed as it took the
    // keyboard): the app is shown again.
    waitUntil([&] { return !popover().has_value(); }, 3000);
    pop = popover() ? *popover() : openPopover();
    ASSERT_NE(pop, 0u);
    click(pop, kStopKey);
    EXPECT_TRUE(waitUntil([&] { return !storedSession().has_value(); }, 15000))
        << "the session is gone";
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(*clientWindow) == 1; }, 15000))
        << "the app is shown again";
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, 15000)) << "the popover closes";

    // Reset: the built-in categories come back, the user's own go.
    click(w, kGeneralItem);
    click(w, kResetLink);
    pauseFor(300);
    screenshot(QStringLiteral("reset-dialog"));
    click(w, kResetAction);
    EXPECT_TRUE(waitUntil(
        [&] { return storedCategories() && *storedCategories() == BlockCategory::builtIns(); },
        5000))
        << "Reset all settings… restores the built-in categories";
    EXPECT_FALSE(storedVolume()) << "the volume key is removed";

    // Ctrl+W closes the window.
    key(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(waitUntil([&] { return !settings().has_value(); }, 5000));
}

} // namespace
