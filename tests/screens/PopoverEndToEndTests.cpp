// The real program driven by real input: a session set up, started, paused,
// resumed, extended and stopped from the popover by clicks and typing, under
// a private X server with openbox and a private bus.

#include "Tolvin/Models/FocusSession.h"
#include "tests/shell/ProgramFixture.h"

#include <QDBusMessage>
#include <QDir>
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

class PopoverEndToEndTest : public ::testing::TestWithParam<bool>, protected ProgramFixture {
protected:
    PopoverEndToEndTest() : ProgramFixture(QStringLiteral(TOLVIN_PROGRAM)) {}

    void SetUp() override {
        ASSERT_EQ(failure(), "");
        hostBus = bus.connect(QStringLiteral("host-e2e-%1").arg(GetParam()));
        if (GetParam()) {
            watcher = std::make_unique<FakeWatcher>(hostBus);
            ASSERT_TRUE(watcher->start());
        }
        // Silent keys: other tests listen to the same sound server.
        ASSERT_TRUE(tree.writeDefaults({{"keySoundsEnabled", false}}));
        writeEntry(QStringLiteral("tolvin-test-client"), QString::fromLatin1(kClientName),
                   QStringLiteral(TOLVIN_X11_TEST_CLIENT) + QStringLiteral(" --class picked,") +
                       QLatin1String(kClientClass),
                   QString::fromLatin1(kClientClass));
        writeEntry(QStringLiteral("alpha-notes"), QStringLiteral("Alpha Notes"),
                   QStringLiteral("true"), QString());
        writeEntry(QStringLiteral("beta-mail"), QStringLiteral("Beta Mail"), QStringLiteral("true"),
                   QString());
    }

    void writeEntry(const QString& id, const QString& name, const QString& exec,
                    const QString& wmClass) {
        QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name +
                       QStringLiteral("\nExec=") + exec + QStringLiteral("\n");
        if (!wmClass.isEmpty()) {
            text += QStringLiteral("StartupWMClass=") + wmClass + QStringLiteral("\n");
        }
        ASSERT_TRUE(tree.writeEntry(id, text));
    }

    // What the stored defaults file holds as the current session.
    std::optional<FocusSession> storedSession() const {
        const auto data = tree.storedData("currentSession");
        return data ? decodeSession(*data) : std::nullopt;
    }
    bool sessionStored() const { return storedSession().has_value(); }

    std::optional<xcb_window_t> popover() { return windows.popover(); }
    std::optional<xcb_window_t> picker() { return windows.picker(); }

    void click(xcb_window_t w, QPoint at) { input.click(w, at); }
    // Runs `action` and waits until the window's `area` shows something else.
    void untilChanged(xcb_window_t w, QRect area, const std::function<void()>& action) {
        EXPECT_TRUE(windows.changes(w, area, action)) << "the screen shows the change";
    }
    // Wheel clicks over the form until it reaches an end ("4" up, "5" down).
    void scroll(xcb_window_t w, const QString& button) {
        input.moveTo(input.at(w, QPoint(200, 350)));
        untilChanged(w, QRect(0, 140, 400, 340), [&] { input.wheel(button, 10); });
    }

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
            const auto strip = windows.waitForStatusStrip();
            ASSERT_TRUE(strip.has_value());
            input.click(probe.geometry(*strip).center());
        }
    }

    // The badge shows in one tone and not the other.
    bool badgeReads(const QColor& tone, const QColor& other) {
        return windows.badgeReads(tone, other);
    }

    void save(xcb_window_t w, const QString& name) {
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/screens/screenshots");
        QDir().mkpath(dir);
        probe.grab(probe.geometry(w))
            .save(dir + QLatin1Char('/') + name + (GetParam() ? "-panel" : "-strip") +
                  QStringLiteral(".png"));
    }
    void screenshot(const QString& name) {
        if (auto w = popover()) {
            save(*w, name);
        }
    }

    QDBusConnection hostBus{QString()};
    std::unique_ptr<FakeWatcher> watcher;
    ClientProgram client{QStringLiteral(TOLVIN_X11_TEST_CLIENT)};
};

TEST_P(PopoverEndToEndTest, StartPauseResumeExtendAndStopFromThePopover) {
    const QColor amber(255, 176, 32), green(63, 191, 104);
    ASSERT_TRUE(tolvin.start(tree.environment()));
    openPopover();
    const xcb_window_t pop = *popover();
    EXPECT_TRUE(waitUntil([&] { return badgeReads(amber, green); }, 15000)) << "Ready, in amber";
    screenshot(QStringLiteral("start-form"));

    // The form: goal, duration, category.
    click(pop, kGoalField);
    input.type(QStringLiteral("  Write the report "));
    click(pop, kFiveMinutes);
    click(pop, kFirstCategory);

    // The app picker: search, pick the client's row, close with Return.
    scroll(pop, QStringLiteral("5"));
    click(pop, kCustomApps);
    ASSERT_TRUE(waitUntil([&] { return picker().has_value(); }, 15000)) << "the picker opens";
    const xcb_window_t sheet = *picker();
    click(sheet, kSearchField);
    untilChanged(sheet, QRect(0, 130, 480, 300), [&] { input.type(QStringLiteral("test cli")); });
    click(sheet, kFirstRow);
    if (auto w = picker()) {
        save(*w, QStringLiteral("app-picker"));
    }
    input.key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !picker().has_value(); }, 15000)) << "Return closes it";
    ASSERT_TRUE(popover().has_value()) << "the picker keeps the popover open";

    // Start with Return in the goal field, scrolled back into view.
    scroll(pop, QStringLiteral("4"));
    screenshot(QStringLiteral("form-filled"));
    click(pop, kGoalField);
    input.key(QStringLiteral("Return"));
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
    const auto started = client.start(
        tree.environment(), {QStringLiteral("--class"), QStringLiteral("picked,") + kClientClass});
    ASSERT_TRUE(started.has_value()) << "the client shows a window";
    const xcb_window_t clientWindow = *started;
    EXPECT_TRUE(waitUntil([&] { return probe.wmState(clientWindow) == 3; }, 15000))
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
