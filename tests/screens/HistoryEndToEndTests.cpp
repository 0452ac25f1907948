// The real program driven by real input: a session ends and shows in the
// history tab; a press-drag left on its card uncovers the keys and "Save"
// makes a preset, which the presets tab starts; pulls by press-drag and by
// wheel open the clear-all alert, and "Clear All" empties the stored
// history. A private X server with openbox and a private bus.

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

class HistoryEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(usePrivateDisplay(&failure)) << failure;
        shellTestApp();
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(bus.isRunning() && probe->isConnected()) << "no private bus or X connection";
        for (const char* sub : {"config", "data/applications", "runtime", "home"}) {
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        }
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        // Silent keys: other tests listen to the same sound server.
        const std::string defaults = FileDefaults::serialize({{"keySoundsEnabled", false}});
        QDir(root.path()).mkpath(QStringLiteral("config/tolvin"));
        QFile file(root.filePath(QStringLiteral("config/tolvin/defaults.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(defaults.data(), qint64(defaults.size()));
    }

    void TearDown() override {
        if (tolvin.state() != QProcess::NotRunning) {
            tolvin.kill();
            tolvin.waitForFinished(5000);
        }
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

    // A value of the stored defaults file.
    std::optional<Data> stored(const char* key) const {
        QFile file(root.filePath(QStringLiteral("config/tolvin/defaults.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const auto values = FileDefaults::parse(file.readAll().toStdString());
        if (!values) {
            return std::nullopt;
        }
        const auto it = values->find(key);
        if (it == values->end()) {
            return std::nullopt;
        }
        const auto* data = std::get_if<Data>(&it->second);
        return data ? std::optional(*data) : std::nullopt;
    }
    std::vector<FocusSession> history() const {
        const auto data = stored("sessionHistory");
        return data ? decodeSessions(*data).value_or(std::vector<FocusSession>{})
                    : std::vector<FocusSession>{};
    }
    std::vector<FocusPreset> presets() const {
        const auto data = stored("savedPresets");
        return data ? decodePresets(*data).value_or(std::vector<FocusPreset>{})
                    : std::vector<FocusPreset>{};
    }
    std::optional<FocusSession> current() const {
        const auto data = stored("currentSession");
        return data ? decodeSession(*data) : std::nullopt;
    }

    std::optional<xcb_window_t> popover() {
        for (auto w : probe->clientsOf(static_cast<std::uint32_t>(tolvin.processId()))) {
            if (probe->geometry(w).size() == QSize(400, 578) && probe->isViewable(w)) {
                return w;
            }
        }
        return std::nullopt;
    }
    QPoint at(QPoint inPopover) { return probe->geometry(*popover()).topLeft() + inPopover; }

    static void xdotool(const QStringList& args) {
        QProcess::execute(QStringLiteral("xdotool"), args);
    }
    static void pause(int ms) {
        waitUntil([] { return false; }, ms);
    }
    void moveTo(QPoint inPopover) {
        const QPoint p = at(inPopover);
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }
    void click(QPoint inPopover) {
        moveTo(inPopover);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        pause(250);
    }
    // Presses at `from`, moves to `to` in small steps, lets go.
    void drag(QPoint from, QPoint to) {
        moveTo(from);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        pause(50);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            moveTo(from + (to - from) * i / steps);
            pause(15);
        }
        pause(50);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        pause(400);
    }
    static void type(const QString& text) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }
    static void key(const QString& name) { xdotool({QStringLiteral("key"), name}); }

    void openPopover() {
        for (int attempt = 0; attempt < 5 && !popover(); ++attempt) {
            std::optional<xcb_window_t> strip;
            ASSERT_TRUE(waitUntil(
                [&] {
                    for (auto w : probe->clientsOf(std::uint32_t(tolvin.processId()))) {
                        if (probe->geometry(w).height() == 24 && probe->isViewable(w)) {
                            strip = w;
                        }
                    }
                    return strip.has_value();
                },
                15000));
            const QRect frame = probe->geometry(*strip);
            const QPoint p = frame.center();
            xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
            waitUntil([&] { return popover().has_value(); }, 1500);
        }
        ASSERT_TRUE(waitUntil([&] { return popover().has_value(); }, 15000)) << "the popover opens";
        pause(400);
    }

    // Whether a strip of the popover reads mostly in one colour (the
    // alert's red key, the armed pill...).
    double share(const QRect& area, const QColor& tone) {
        const QImage image = probe->grab(area.translated(probe->geometry(*popover()).topLeft()));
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
            probe->grab(probe->geometry(*w))
                .save(dir + QStringLiteral("/history-") + name + QStringLiteral(".png"));
        }
    }

    // Starts a session from the start form and stops it: one history entry.
    void focusAndStop(const QString& goal) {
        click(kGoalField);
        type(goal);
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil([&] { return current().has_value(); }, 15000)) << "started";
        pause(800);
        click(kStopKey);
        ASSERT_TRUE(waitUntil([&] { return !current().has_value(); }, 15000)) << "stopped";
        pause(800);
    }

    PrivateBus bus;
    std::unique_ptr<X11Probe> probe;
    QTemporaryDir root;
    QProcess tolvin;
};

TEST_F(HistoryEndToEndTest, SeenSavedStartedAndCleared) {
    tolvin.setProcessEnvironment(environment());
    tolvin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tolvin.start(QStringLiteral(TOLVIN_PROGRAM), {});
    ASSERT_TRUE(tolvin.waitForStarted(15000));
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
    pause(200);
    type(QStringLiteral("Edit the report"));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return current().has_value(); }, 15000)) << "the preset started";
    EXPECT_EQ(current()->goal, "Edit the report");
    EXPECT_EQ(current()->duration, presets()[0].duration);
    pause(800);
    click(kStopKey);
    ASSERT_TRUE(waitUntil([&] { return history().size() == 2; }, 15000));
    pause(800);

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
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return share(alertKeys, red) < 0.001; }, 5000))
        << "Escape closes the alert";
    EXPECT_EQ(history().size(), 2u) << "Cancel keeps the history";

    // Wheel notches at the top pull too; "Clear All" empties the store.
    moveTo(kFirstCard);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
             QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("4")});
    pause(600);
    screenshot(QStringLiteral("alert-by-wheel"));
    ASSERT_TRUE(waitUntil([&] { return share(alertKeys, red) > 0.003; }, 5000))
        << "the alert shows again";
    click(kClearAll);
    ASSERT_TRUE(waitUntil([&] { return history().empty(); }, 15000));
    const auto data = stored("sessionHistory");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "[]");
    EXPECT_EQ(presets().size(), 1u) << "presets stay";
    pause(600);
    screenshot(QStringLiteral("cleared"));
}

} // namespace
