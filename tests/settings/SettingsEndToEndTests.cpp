// The real program driven by real input: the settings window opened from the
// status item's menu, panes switched and remembered over a relaunch, the volume
// dragged, the login item switched, a category made with a site and an app,
// a session blocking it started from the popover, and everything reset; under
// a private X server with openbox and a private bus.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Tolvin/Models/FocusSession.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/X11Probe.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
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

class SettingsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(usePrivateDisplay(&failure)) << failure;
        shellTestApp();
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(bus.isRunning() && probe->isConnected()) << "no private bus or X connection";
        for (const char* sub : {"config/tolvin", "data/applications", "runtime", "home"}) {
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        }
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        // Silent keys: other tests listen to the same sound server.
        const std::string defaults = FileDefaults::serialize({{"keySoundsEnabled", false}});
        QFile stored(defaultsPath());
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(defaults.data(), qint64(defaults.size()));
        stored.close();
        writeEntry(QStringLiteral("tolvin-test-client"),
                   QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                       QLatin1String(kAppName) + QStringLiteral("\nExec=") +
                       QStringLiteral(TOLVIN_X11_TEST_CLIENT) + QStringLiteral(" --class deep,") +
                       QLatin1String(kClientClass) + QStringLiteral("\nStartupWMClass=") +
                       QLatin1String(kClientClass) + QStringLiteral("\n"));
        // Another app, which the picker's search leaves out.
        writeEntry(
            QStringLiteral("alpha-notes"),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Alpha Notes\nExec=true\n"));
    }

    void TearDown() override {
        for (auto* process : {&tolvin, &client}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    void writeEntry(const QString& id, const QString& text) {
        QFile entry(
            root.filePath(QStringLiteral("data/applications/") + id + QStringLiteral(".desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(text.toUtf8());
    }

    QString defaultsPath() const {
        return root.filePath(QStringLiteral("config/tolvin/defaults.json"));
    }
    QString autostartFolder() const { return root.filePath(QStringLiteral("config/autostart")); }
    bool autostartEntryExists() const {
        return !QDir(autostartFolder())
                    .entryList({QStringLiteral("*.desktop")}, QDir::Files)
                    .isEmpty();
    }

    std::map<std::string, DefaultsValue> stored() const {
        QFile file(defaultsPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return FileDefaults::parse(file.readAll().toStdString()).value_or(decltype(stored()){});
    }
    std::optional<std::string> storedText(const std::string& key) const {
        const auto values = stored();
        const auto it = values.find(key);
        if (it == values.end()) {
            return std::nullopt;
        }
        if (const auto* text = std::get_if<std::string>(&it->second)) {
            return *text;
        }
        return std::nullopt;
    }
    std::optional<double> storedVolume() const {
        const auto values = stored();
        const auto it = values.find("soundVolume");
        if (it == values.end()) {
            return std::nullopt;
        }
        if (const auto* number = std::get_if<double>(&it->second)) {
            return *number;
        }
        return std::nullopt;
    }
    std::optional<FocusSession> storedSession() const {
        const auto values = stored();
        const auto it = values.find("currentSession");
        if (it == values.end()) {
            return std::nullopt;
        }
        const auto* data = std::get_if<Data>(&it->second);
        return data ? decodeSession(*data) : std::nullopt;
    }
    std::optional<std::vector<BlockCategory>> storedCategories() const {
        const auto values = stored();
        const auto it = values.find("blockCategories");
        if (it == values.end()) {
            return std::nullopt;
        }
        const auto* data = std::get_if<Data>(&it->second);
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
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // No sound server: the volume's preview plays whatever the key-sound
        // switch says, and other tests listen to the shared one.
        env.insert(QStringLiteral("PULSE_SERVER"), root.filePath(QStringLiteral("no-server")));
        return env;
    }

    void launch() {
        tolvin.setProcessEnvironment(environment());
        tolvin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tolvin.start(QStringLiteral(TOLVIN_PROGRAM), {});
        ASSERT_TRUE(tolvin.waitForStarted(15000));
    }
    void quit() {
        tolvin.terminate();
        if (!tolvin.waitForFinished(15000)) {
            tolvin.kill();
            tolvin.waitForFinished(5000);
        }
    }

    std::optional<xcb_window_t> window(const QSize& size) {
        for (auto w : probe->clientsOf(static_cast<std::uint32_t>(tolvin.processId()))) {
            if (probe->geometry(w).size() == size && probe->isViewable(w)) {
                return w;
            }
        }
        return std::nullopt;
    }
    std::optional<xcb_window_t> settings() { return window(kWindowSize); }
    std::optional<xcb_window_t> picker() { return window({480, 560}); }
    std::optional<xcb_window_t> popover() { return window(kPopoverSize); }
    std::optional<xcb_window_t> blockAlert() {
        for (auto w : probe->clientsOf(static_cast<std::uint32_t>(tolvin.processId()))) {
            if (probe->geometry(w).width() == 360 && probe->isViewable(w)) {
                return w;
            }
        }
        return std::nullopt;
    }

    static void xdotool(const QStringList& args) {
        QProcess::execute(QStringLiteral("xdotool"), args);
    }
    static void pause(int ms) {
        waitUntil([] { return false; }, ms);
    }
    QPoint at(xcb_window_t w, QPoint point) { return probe->geometry(w).topLeft() + point; }
    void click(xcb_window_t w, QPoint point) {
        const QPoint p = at(w, point);
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        pause(250);
    }
    static void type(const QString& text) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        pause(150);
    }
    static void key(const QString& name) {
        xdotool({QStringLiteral("key"), name});
        pause(200);
    }

    // "Settings…" from the status item's menu: a right click on the item, then
    // the keys to the second entry (About, Settings…, Quit).
    xcb_window_t openSettings() {
        std::optional<xcb_window_t> strip;
        EXPECT_TRUE(waitUntil(
            [&] {
                for (auto w : probe->clientsOf(std::uint32_t(tolvin.processId()))) {
                    if (probe->geometry(w).height() == 24 && probe->isViewable(w)) {
                        strip = w;
                    }
                }
                return strip.has_value();
            },
            15000))
            << "the status strip shows";
        for (int attempt = 0; attempt < 3 && strip && !settings(); ++attempt) {
            const QRect frame = probe->geometry(*strip);
            const QPoint p = frame.center();
            xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                     QStringLiteral("click"), QStringLiteral("3")});
            if (!waitUntil([&] { return probe->keyboardGrabbedElsewhere(); }, 5000)) {
                continue;
            }
            xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
                     QStringLiteral("Return")});
            waitUntil([&] { return settings().has_value(); }, 5000);
        }
        EXPECT_TRUE(waitUntil([&] { return settings().has_value(); }, 15000))
            << "Settings… opens the window";
        pause(400);
        return settings().value_or(0);
    }

    std::optional<xcb_window_t> statusStrip() {
        std::optional<xcb_window_t> strip;
        waitUntil(
            [&] {
                for (auto w : probe->clientsOf(std::uint32_t(tolvin.processId()))) {
                    if (probe->geometry(w).height() == 24 && probe->isViewable(w)) {
                        strip = w;
                    }
                }
                return strip.has_value();
            },
            15000);
        return strip;
    }

    // How much of the popover's header badge reads near a colour.
    double badgeShare(const QColor& tone) {
        const auto shown = popover();
        if (!shown) {
            return 0;
        }
        const QImage image =
            probe->grab(QRect(probe->geometry(*shown).topLeft() + QPoint(280, 18), QSize(100, 40)));
        int near = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                near += std::abs(c.red() - tone.red()) + std::abs(c.green() - tone.green()) +
                                    std::abs(c.blue() - tone.blue()) <
                                60
                            ? 1
                            : 0;
            }
        }
        return double(near) / (image.width() * image.height());
    }
    bool badgeReads(const QColor& tone, const QColor& other) {
        const double share = badgeShare(tone);
        return share > 0.005 && share > 3 * badgeShare(other);
    }

    // A left click on the status strip. A click that comes just after the
    // popover closed itself is taken for the click that closed it; so it
    // tries again.
    xcb_window_t openPopover() {
        const auto strip = statusStrip();
        EXPECT_TRUE(strip.has_value()) << "the status strip shows";
        for (int attempt = 0; strip && attempt < 5 && !popover(); ++attempt) {
            const QRect frame = probe->geometry(*strip);
            xdotool({QStringLiteral("mousemove"), QString::number(frame.center().x()),
                     QString::number(frame.center().y()), QStringLiteral("click"),
                     QStringLiteral("1")});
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
        const QRect onScreen = area.translated(probe->geometry(w).topLeft());
        const QImage before = probe->grab(onScreen);
        action();
        EXPECT_TRUE(waitUntil([&] { return probe->grab(onScreen) != before; }, 15000))
            << "the screen shows the change";
    }

    // Waits until the window's `area` has shown the same for a while.
    void untilSteady(xcb_window_t w, QRect area) {
        const QRect onScreen = area.translated(probe->geometry(w).topLeft());
        QImage last = probe->grab(onScreen);
        QElapsedTimer unchanged;
        unchanged.start();
        EXPECT_TRUE(waitUntil(
            [&] {
                QImage now = probe->grab(onScreen);
                if (now != last) {
                    last = std::move(now);
                    unchanged.restart();
                }
                return unchanged.elapsed() >= 300;
            },
            15000))
            << "the screen settles";
    }

    // "Back to work!" on the block alert, once it shows.
    void dismissBlockAlert() {
        ASSERT_TRUE(waitUntil([&] { return blockAlert().has_value(); }, 15000))
            << "the block alert shows";
        const xcb_window_t alert = *blockAlert();
        untilSteady(alert, QRect(QPoint(), probe->geometry(alert).size()));
        click(alert, {180, probe->geometry(alert).height() - 39});
        EXPECT_TRUE(waitUntil([&] { return !blockAlert().has_value(); }, 15000))
            << "\"Back to work!\" dismisses it";
    }

    // The client's first window, once it has said which it is.
    std::optional<xcb_window_t> startClient() {
        client.setProcessEnvironment(environment());
        client.start(QStringLiteral(TOLVIN_X11_TEST_CLIENT),
                     {QStringLiteral("--class"), QStringLiteral("deep,") + kClientClass});
        if (!client.waitForStarted(15000)) {
            return std::nullopt;
        }
        QByteArray line;
        if (!waitUntil(
                [&] {
                    line += client.readAllStandardOutput();
                    return line.contains('\n');
                },
                15000)) {
            return std::nullopt;
        }
        const auto words = QString::fromUtf8(line).trimmed().split(QLatin1Char(' '));
        if (words.size() < 2) {
            return std::nullopt;
        }
        return static_cast<xcb_window_t>(words[1].toUInt());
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
            probe->grab(probe->geometry(*w)).save(dir + QLatin1Char('/') + name + ".png");
        }
    }

    PrivateBus bus;
    std::unique_ptr<X11Probe> probe;
    QTemporaryDir root;
    QProcess tolvin;
    QProcess client;
    const QColor kAmber{255, 176, 32};
    const QColor kGreen{63, 191, 104};
};

TEST_F(SettingsEndToEndTest, PanesVolumeLoginItemCategoriesAndResetByRealInput) {
    launch();
    xcb_window_t w = openSettings();
    ASSERT_NE(w, 0u);
    EXPECT_EQ(probe->name(w), QStringLiteral("Settings"));
    screenshot(QStringLiteral("sound"));

    // The volume: stored only once the button comes up.
    const int y = kSliderTop + 10;
    const QPoint from = at(w, {kSliderLeft + 9 + int(kSliderTravel * 0.8), y});
    const QPoint to = at(w, {kSliderLeft + 9 + int(kSliderTravel * 0.3), y});
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    pause(100);
    for (int step = 1; step <= 5; ++step) {
        const int x = from.x() + (to.x() - from.x()) * step / 5;
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(to.y())});
        pause(60);
    }
    pause(400);
    EXPECT_FALSE(storedVolume()) << "nothing stored while the knob is held";
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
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
    pause(500);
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
    untilChanged(sheet, QRect(0, 130, 480, 300), [] { type(QStringLiteral("test cli")); });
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
    pause(600);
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
    xdotool(
        {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
    untilChanged(pop, QRect(0, 140, 400, 340), [&] {
        for (int i = 0; i < 10; ++i) {
            xdotool({QStringLiteral("click"), QStringLiteral("5")});
        }
    });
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
    EXPECT_TRUE(waitUntil([&] { return probe->wmState(*clientWindow) == 3; }, 15000))
        << "the category's app is hidden";
    dismissBlockAlert();
    EXPECT_EQ(probe->wmState(*clientWindow), 3u) << "the app stays hidden";
    xdotool({QStringLiteral("windowactivate"), QString::number(*clientWindow)});
    ASSERT_TRUE(waitUntil([&] { return blockAlert().has_value(); }, 15000))
        << "the app brought to the front is seen";
    EXPECT_TRUE(waitUntil([&] { return probe->wmState(*clientWindow) == 3; }, 15000))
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
    EXPECT_TRUE(waitUntil([&] { return probe->wmState(*clientWindow) == 1; }, 15000))
        << "the app is shown again";
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, 15000)) << "the popover closes";

    // Reset: the built-in categories come back, the user's own go.
    click(w, kGeneralItem);
    click(w, kResetLink);
    pause(300);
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
