// The real program driven by real input: the settings window opened from the
// status item's menu, panes switched and remembered over a relaunch, the volume
// dragged, the login item switched, a category made with a site and an app,
// and everything reset; under a private X server with openbox and a private bus.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Tolvin/Models/FocusSession.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/X11Probe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

constexpr const char* kAppName = "Alpha Notes";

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
        QFile entry(root.filePath(QStringLiteral("data/applications/alpha-notes.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Alpha Notes\nExec=true\n");
    }

    void TearDown() override {
        if (tolvin.state() != QProcess::NotRunning) {
            tolvin.kill();
            tolvin.waitForFinished(5000);
        }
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

    void screenshot(const QString& name) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/settings/screenshots");
        QDir().mkpath(dir);
        if (auto w = settings()) {
            probe->grab(probe->geometry(*w)).save(dir + QLatin1Char('/') + name + ".png");
        }
    }

    PrivateBus bus;
    std::unique_ptr<X11Probe> probe;
    QTemporaryDir root;
    QProcess tolvin;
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
    type(QStringLiteral("alpha"));
    pause(300);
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
