// The real program driven by real input: a session set up, started, paused,
// resumed, extended and stopped from the popover by clicks and typing, under
// a private X server with openbox and a private bus.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Tolvin/Models/FocusSession.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/X11Probe.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

constexpr const char* kClientName = "Tolvin Test Client";
constexpr const char* kClientClass = "TolvinPicked";

// Points inside the popover (400 x 578) and the app picker (480 x 560) where
// the controls sit by their layout numbers.
const QPoint kGoalField{200, 207};
const QPoint kFiveMinutes{77, 293};
const QPoint kFirstCategory{107, 417};
// The custom-apps key once the form is scrolled to its end.
const QPoint kCustomApps{200, 446};
const QPoint kSearchField{251, 91};
const QPoint kFirstRow{240, 166};
const QPoint kPauseKey{77, 532};
const QPoint kStopKey{200, 532};
const QPoint kAddKey{323, 532};

class PopoverEndToEndTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(usePrivateDisplay(&failure)) << failure;
        shellTestApp();
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(bus.isRunning() && probe->isConnected()) << "no private bus or X connection";
        hostBus = bus.connect(QStringLiteral("host-e2e-%1").arg(GetParam()));
        if (GetParam()) {
            watcher = std::make_unique<FakeWatcher>(hostBus);
            ASSERT_TRUE(watcher->start());
        }
        for (const char* sub : {"config", "data/applications", "runtime", "home"}) {
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        }
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        // Silent keys: other tests listen to the same sound server.
        const std::string defaults = FileDefaults::serialize({{"keySoundsEnabled", false}});
        QDir(root.path()).mkpath(QStringLiteral("config/tolvin"));
        QFile stored(root.filePath(QStringLiteral("config/tolvin/defaults.json")));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(defaults.data(), qint64(defaults.size()));
        stored.close();
        writeEntry(QStringLiteral("tolvin-test-client"), QString::fromLatin1(kClientName),
                   QStringLiteral(TOLVIN_X11_TEST_CLIENT) + QStringLiteral(" --class picked,") +
                       QLatin1String(kClientClass),
                   QString::fromLatin1(kClientClass));
        writeEntry(QStringLiteral("alpha-notes"), QStringLiteral("Alpha Notes"),
                   QStringLiteral("true"), QString());
        writeEntry(QStringLiteral("beta-mail"), QStringLiteral("Beta Mail"), QStringLiteral("true"),
                   QString());
    }

    void TearDown() override {
        for (auto* process : {&tolvin, &client}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    void writeEntry(const QString& id, const QString& name, const QString& exec,
                    const QString& wmClass) {
        QFile file(
            root.filePath(QStringLiteral("data/applications/") + id + QStringLiteral(".desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name +
                       QStringLiteral("\nExec=") + exec + QStringLiteral("\n");
        if (!wmClass.isEmpty()) {
            text += QStringLiteral("StartupWMClass=") + wmClass + QStringLiteral("\n");
        }
        file.write(text.toUtf8());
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

    // What the stored defaults file holds as the current session.
    std::optional<FocusSession> storedSession() const {
        QFile file(root.filePath(QStringLiteral("config/tolvin/defaults.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const auto values = FileDefaults::parse(file.readAll().toStdString());
        if (!values) {
            return std::nullopt;
        }
        const auto it = values->find("currentSession");
        if (it == values->end()) {
            return std::nullopt;
        }
        const auto* data = std::get_if<Data>(&it->second);
        return data ? decodeSession(*data) : std::nullopt;
    }
    bool sessionStored() const { return storedSession().has_value(); }

    std::optional<xcb_window_t> window(const QSize& size) {
        for (auto w : probe->clientsOf(static_cast<std::uint32_t>(tolvin.processId()))) {
            if (probe->geometry(w).size() == size && probe->isViewable(w)) {
                return w;
            }
        }
        return std::nullopt;
    }
    std::optional<xcb_window_t> popover() { return window({400, 578}); }
    std::optional<xcb_window_t> picker() { return window({480, 560}); }

    static void xdotool(const QStringList& args) {
        QProcess::execute(QStringLiteral("xdotool"), args);
    }
    void click(xcb_window_t w, QPoint at) {
        const QPoint p = probe->geometry(w).topLeft() + at;
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }
    // Runs `action` and waits until the window's `area` shows something else.
    void untilChanged(xcb_window_t w, QRect area, const std::function<void()>& action) {
        const QRect onScreen = area.translated(probe->geometry(w).topLeft());
        const QImage before = probe->grab(onScreen);
        action();
        EXPECT_TRUE(waitUntil([&] { return probe->grab(onScreen) != before; }, 15000))
            << "the screen shows the change";
    }
    // Wheel clicks over the form until it reaches an end ("4" up, "5" down).
    void scroll(xcb_window_t w, const QString& button) {
        const QPoint p = probe->geometry(w).topLeft() + QPoint(200, 350);
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
        untilChanged(w, QRect(0, 140, 400, 340), [&] {
            for (int i = 0; i < 10; ++i) {
                xdotool({QStringLiteral("click"), button});
            }
        });
    }
    static void type(const QString& text) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }
    static void key(const QString& name) { xdotool({QStringLiteral("key"), name}); }

    // Opens the popover as the user would: a click on the strip, or the
    // panel host's Activate call. Tolvin takes a click that comes just after
    // the popover closed itself for the click that closed it; so it tries
    // again.
    void openPopover() {
        for (int attempt = 0; attempt < 5 && !popover(); ++attempt) {
            activateItem();
            waitUntil([&] { return popover().has_value(); }, 1500);
        }
        ASSERT_TRUE(waitUntil([&] { return popover().has_value(); }, 15000)) << "the popover opens";
        const QColor amber(255, 176, 32), green(63, 191, 104);
        ASSERT_TRUE(
            waitUntil([&] { return badgeReads(amber, green) || badgeReads(green, amber); }, 15000))
            << "its first frame is on screen";
    }

    void activateItem() {
        if (GetParam()) {
            ASSERT_TRUE(waitUntil([&] { return !watcher->registeredServices.isEmpty(); }, 15000));
            auto call = QDBusMessage::createMethodCall(
                watcher->registeredServices.last(), QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
            call << 1000 << 0;
            callAndWait(hostBus, call);
        } else {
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
            click(*strip, QPoint(frame.width() / 2, frame.height() / 2));
        }
    }

    // How much of the header's badge reads in a colour.
    double badgeShare(const QColor& tone) {
        const auto shown = popover();
        if (!shown) {
            return 0;
        }
        const QRect frame = probe->geometry(*shown);
        const QImage image = probe->grab(QRect(frame.topLeft() + QPoint(280, 18), QSize(100, 40)));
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

    // The badge shows in one tone and not the other.
    bool badgeReads(const QColor& tone, const QColor& other) {
        const double share = badgeShare(tone);
        return share > 0.005 && share > 3 * badgeShare(other);
    }

    void screenshot(const QString& name) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/screens/screenshots");
        QDir().mkpath(dir);
        if (auto w = popover()) {
            probe->grab(probe->geometry(*w))
                .save(dir + QLatin1Char('/') + name + (GetParam() ? "-panel" : "-strip") +
                      QStringLiteral(".png"));
        }
    }

    PrivateBus bus;
    QDBusConnection hostBus{QString()};
    std::unique_ptr<FakeWatcher> watcher;
    std::unique_ptr<X11Probe> probe;
    QTemporaryDir root;
    QProcess tolvin;
    QProcess client;
};

TEST_P(PopoverEndToEndTest, StartPauseResumeExtendAndStopFromThePopover) {
    const QColor amber(255, 176, 32), green(63, 191, 104);
    tolvin.setProcessEnvironment(environment());
    tolvin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tolvin.start(QStringLiteral(TOLVIN_PROGRAM), {});
    ASSERT_TRUE(tolvin.waitForStarted(15000));
    openPopover();
    const xcb_window_t pop = *popover();
    EXPECT_TRUE(waitUntil([&] { return badgeReads(amber, green); }, 15000)) << "Ready, in amber";
    screenshot(QStringLiteral("start-form"));

    // The form: goal, duration, category.
    click(pop, kGoalField);
    type(QStringLiteral("  Write the report "));
    click(pop, kFiveMinutes);
    click(pop, kFirstCategory);

    // The app picker: search, pick the client's row, close with Return.
    scroll(pop, QStringLiteral("5"));
    click(pop, kCustomApps);
    ASSERT_TRUE(waitUntil([&] { return picker().has_value(); }, 15000)) << "the picker opens";
    const xcb_window_t sheet = *picker();
    click(sheet, kSearchField);
    untilChanged(sheet, QRect(0, 130, 480, 300), [] { type(QStringLiteral("test cli")); });
    click(sheet, kFirstRow);
    if (auto w = picker()) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/screens/screenshots");
        QDir().mkpath(dir);
        probe->grab(probe->geometry(*w))
            .save(dir + QStringLiteral("/app-picker") + (GetParam() ? "-panel" : "-strip") +
                  QStringLiteral(".png"));
    }
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !picker().has_value(); }, 15000)) << "Return closes it";
    ASSERT_TRUE(popover().has_value()) << "the picker keeps the popover open";

    // Start with Return in the goal field, scrolled back into view.
    scroll(pop, QStringLiteral("4"));
    screenshot(QStringLiteral("form-filled"));
    click(pop, kGoalField);
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return sessionStored(); }, 15000)) << "the session is stored";
    auto s = storedSession();
    EXPECT_EQ(s->goal, "Write the report");
    EXPECT_EQ(s->duration, 300);
    EXPECT_EQ(s->blockedApps, std::vector<std::string>{kClientName});
    ASSERT_EQ(s->blockCategories.size(), 1u);
    EXPECT_EQ(s->blockCategories[0].name, "Social Media");
    EXPECT_TRUE(s->isActive);
    ASSERT_TRUE(waitUntil([&] { return badgeReads(green, amber); }, 15000)) << "Focusing";
    screenshot(QStringLiteral("running"));

    // Pause, resume, add five minutes.
    click(pop, kPauseKey);
    ASSERT_TRUE(waitUntil([&] { return storedSession() && storedSession()->isPaused; }, 15000));
    EXPECT_EQ(storedSession()->pauseCount, 1);
    screenshot(QStringLiteral("paused"));
    click(pop, kPauseKey);
    ASSERT_TRUE(waitUntil([&] { return storedSession() && !storedSession()->isPaused; }, 15000));
    click(pop, kAddKey);
    EXPECT_TRUE(
        waitUntil([&] { return storedSession() && storedSession()->duration == 600; }, 15000));

    // The picked client is hidden when it comes to the front.
    client.setProcessEnvironment(environment());
    client.start(QStringLiteral(TOLVIN_X11_TEST_CLIENT),
                 {QStringLiteral("--class"), QStringLiteral("picked,") + kClientClass});
    ASSERT_TRUE(client.waitForStarted(15000));
    QByteArray line;
    ASSERT_TRUE(waitUntil(
        [&] {
            line += client.readAllStandardOutput();
            return line.contains('\n');
        },
        15000));
    const auto words = QString::fromUtf8(line).trimmed().split(QLatin1Char(' '));
    ASSERT_GT(words.size(), 1);
    const auto clientWindow = static_cast<xcb_window_t>(words[1].toUInt());
    EXPECT_TRUE(waitUntil([&] { return probe->wmState(clientWindow) == 3; }, 15000))
        << "the picked client is hidden";

    // Stop, from the popover opened again when the client took the focus
    // (and so closed it).
    waitUntil([&] { return !popover().has_value(); }, 3000);
    if (!popover()) {
        openPopover();
    }
    ASSERT_TRUE(popover().has_value());
    click(*popover(), kStopKey);
    EXPECT_TRUE(waitUntil([&] { return !sessionStored(); }, 15000)) << "the session is gone";
    EXPECT_TRUE(waitUntil([&] { return badgeReads(amber, green); }, 15000)) << "Ready again";
    screenshot(QStringLiteral("stopped"));
}

INSTANTIATE_TEST_SUITE_P(OpenedBy, PopoverEndToEndTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? std::string("ActivateCall")
                                               : std::string("StripClick");
                         });

} // namespace
