#include "Platform/Linux/Shell/DBusMenuLayoutItem.h"
#include "Platform/Linux/Shell/LinuxStatusItem.h"
#include "Platform/Linux/Shell/QtApplication.h"
#include "Platform/Linux/Shell/SniPixmap.h"
#include "Platform/Linux/Shell/SniToolTip.h"
#include "Platform/Linux/Shell/StatusNotifierItem.h"
#include "Platform/Linux/Shell/StatusStripWindow.h"
#include "Platform/Testing/FixedAppInfo.h"
#include "Platform/Testing/RecordingLog.h"
#include "ShellTestSupport.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QMenu>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

class StatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        shellTestApp();
        if (!bus.isRunning()) {
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        }
        static int n = 0;
        ++n;
        appBus = bus.connect(QStringLiteral("app%1").arg(n));
        hostBus = bus.connect(QStringLiteral("host%1").arg(n));
        watcher = std::make_unique<FakeWatcher>(hostBus);
        ASSERT_TRUE(watcher->start());
        application = std::make_unique<QtApplication>(appInfo);
        item = std::make_unique<LinuxStatusItem>(24, 24, appBus, *application, &log);
        item->installContent(solidMark(), 2, 5);
        ASSERT_TRUE(waitUntil([&] { return !watcher->registeredServices.isEmpty(); }));
        service = watcher->registeredServices.first();
        recorder = std::make_unique<SignalRecorder>(
            hostBus, QString(), QStringLiteral("/StatusNotifierItem"), kItemInterface);
    }

    QVariant property(const QString& name) {
        auto call = QDBusMessage::createMethodCall(
            service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << kItemInterface << name;
        const auto reply = callAndWait(hostBus, call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return {};
        }
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    SniPixmapList pixmaps() {
        return qdbus_cast<SniPixmapList>(
            property(QStringLiteral("IconPixmap")).value<QDBusArgument>());
    }

    // Lets the item's signals reach the host's connection.
    void settle() {
        waitUntil([] { return false; }, 150);
    }

    PrivateBus bus;
    QDBusConnection appBus{QString()};
    QDBusConnection hostBus{QString()};
    FixedAppInfo appInfo;
    RecordingLog log;
    std::unique_ptr<FakeWatcher> watcher;
    std::unique_ptr<QtApplication> application;
    std::unique_ptr<LinuxStatusItem> item;
    std::unique_ptr<SignalRecorder> recorder;
    QString service;
};

TEST_F(StatusNotifierItemTest, RegistersUnderItsOwnNameWithTheFixedProperties) {
    EXPECT_TRUE(service.startsWith(QStringLiteral("org.kde.StatusNotifierItem-")));
    EXPECT_EQ(watcher->registeringSenders.first(), appBus.baseService());
    EXPECT_EQ(property(QStringLiteral("Category")).toString(), QStringLiteral("ApplicationStatus"));
    EXPECT_EQ(property(QStringLiteral("Id")).toString(), QStringLiteral("org.tolvin.Tolvin"));
    EXPECT_EQ(property(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    EXPECT_FALSE(property(QStringLiteral("ItemIsMenu")).toBool());
    EXPECT_EQ(property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
              QStringLiteral("/MenuBar"));
    EXPECT_EQ(property(QStringLiteral("Title")).toString(), QStringLiteral("Tolvin"));
    EXPECT_EQ(item->strip(), nullptr);
}

TEST_F(StatusNotifierItemTest, IconIsTheMarkAtTheQuantisedOpacity) {
    auto icons = pixmaps();
    ASSERT_FALSE(icons.isEmpty());
    for (const auto& icon : icons) {
        EXPECT_EQ(icon.bytes.size(), icon.width * icon.height * 4);
    }
    const auto& largest = *std::max_element(icons.begin(), icons.end(),
                                            [](auto& a, auto& b) { return a.width < b.width; });
    // The square's centre: opaque, light, network byte order (A first).
    const int centre = (largest.height / 2 * largest.width + largest.width / 2) * 4;
    EXPECT_EQ(static_cast<unsigned char>(largest.bytes[centre]), 255);
    EXPECT_GT(static_cast<unsigned char>(largest.bytes[centre + 1]), 200);

    struct Step {
        double alpha;
        int newIcons; // signals this step sends
    };
    const Step steps[] = {
        {0.31, 1}, // 0.3 level
        {0.32, 0}, // same level: nothing sent
        {0.65, 1}, {0.66, 0}, {1.0, 1}, {1.0, 0},
    };
    for (const auto& step : steps) {
        recorder->clear();
        item->setAlphaValue(step.alpha);
        settle();
        EXPECT_EQ(recorder->count(QStringLiteral("NewIcon")), step.newIcons) << step.alpha;
    }
    item->setAlphaValue(0.3);
    settle();
    icons = pixmaps();
    const auto& dim = *std::max_element(icons.begin(), icons.end(),
                                        [](auto& a, auto& b) { return a.width < b.width; });
    EXPECT_NEAR(static_cast<unsigned char>(dim.bytes[centre]), 77, 2);
}

TEST_F(StatusNotifierItemTest, LabelAndTitleAreSentOnlyWhenTheyChange) {
    item->setLabelHidden(false);
    item->setLabelText("25:00");
    item->setAccessibilityLabel("Tolvin, 25:00 remaining");
    settle();
    EXPECT_EQ(recorder->count(QStringLiteral("XAyatanaNewLabel")), 1);
    EXPECT_EQ(recorder->count(QStringLiteral("NewTitle")), 1);
    EXPECT_EQ(recorder->count(QStringLiteral("NewToolTip")), 1);
    EXPECT_EQ(property(QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral("25:00"));
    EXPECT_EQ(property(QStringLiteral("XAyatanaLabelGuide")).toString(), QStringLiteral("00:00"));
    EXPECT_EQ(property(QStringLiteral("Title")).toString(),
              QStringLiteral("Tolvin, 25:00 remaining"));
    const auto tip =
        qdbus_cast<SniToolTip>(property(QStringLiteral("ToolTip")).value<QDBusArgument>());
    EXPECT_EQ(tip.title, QStringLiteral("Tolvin, 25:00 remaining"));

    recorder->clear();
    item->setLabelText("25:00");
    item->setAccessibilityLabel("Tolvin, 25:00 remaining");
    item->setLength(60);
    settle();
    EXPECT_TRUE(recorder->messages.empty());

    item->setLabelHidden(true);
    settle();
    EXPECT_EQ(recorder->count(QStringLiteral("XAyatanaNewLabel")), 1);
    EXPECT_EQ(property(QStringLiteral("XAyatanaLabel")).toString(), QString());
}

TEST_F(StatusNotifierItemTest, ActivateRunsTheActionAnchoredAtThePoint) {
    int clicks = 0;
    item->setAction([&] { ++clicks; });
    auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                               kItemInterface, QStringLiteral("Activate"));
    call << 900 << 12;
    EXPECT_EQ(callAndWait(hostBus, call).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitUntil([&] { return clicks == 1; }));
    const Rect mark = item->convertToScreen(item->markBounds());
    EXPECT_DOUBLE_EQ(mark.midX(), 900);
    EXPECT_DOUBLE_EQ(mark.midY(), 12);
}

TEST_F(StatusNotifierItemTest, ContextMenuShowsTheApplicationMenu) {
    application->setSettingsScene([] {});
    auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                               kItemInterface, QStringLiteral("ContextMenu"));
    call << 400 << 10;
    callAndWait(hostBus, call);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (auto* action : menu->actions()) {
        if (!action->isSeparator()) {
            titles << action->text();
        }
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("About Tolvin"), QStringLiteral("Settings…"),
                                   QStringLiteral("Quit Tolvin")}));
    menu->hide();
}

TEST_F(StatusNotifierItemTest, ExportsTheMenuOverDBusMenu) {
    int checks = 0;
    application->setCommandsAfterAppInfo({{"Check for Updates…", false, false, [&] { ++checks; }}});
    application->setSettingsScene([] {});
    settle();
    auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                               QStringLiteral("com.canonical.dbusmenu"),
                                               QStringLiteral("GetLayout"));
    call << 0 << -1 << QStringList();
    const auto reply = callAndWait(hostBus, call);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const auto layout = qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1));
    QStringList labels;
    int updateId = 0;
    for (const auto& child : layout.children) {
        const auto label = child.properties.value(QStringLiteral("label")).toString();
        labels << (label.isEmpty() ? QStringLiteral("-") : label);
        if (label == QStringLiteral("Check for Updates…")) {
            updateId = child.id;
            EXPECT_FALSE(child.properties.value(QStringLiteral("enabled")).toBool());
        }
    }
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("About Tolvin"), QStringLiteral("Check for Updates…"),
                           QStringLiteral("-"), QStringLiteral("Settings…"), QStringLiteral("-"),
                           QStringLiteral("Quit Tolvin")}));

    // A disabled item ignores clicks; enabled, it runs once per click.
    auto click = [&] {
        auto event = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                                    QStringLiteral("com.canonical.dbusmenu"),
                                                    QStringLiteral("Event"));
        event << updateId << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
              << uint(0);
        callAndWait(hostBus, event);
        settle();
    };
    click();
    EXPECT_EQ(checks, 0);
    SignalRecorder layouts(hostBus, QString(), QStringLiteral("/MenuBar"),
                           QStringLiteral("com.canonical.dbusmenu"));
    application->setCommandsAfterAppInfo({{"Check for Updates…", true, false, [&] { ++checks; }}});
    settle();
    EXPECT_EQ(layouts.count(QStringLiteral("LayoutUpdated")), 1);
    click();
    EXPECT_EQ(checks, 1);
}

TEST_F(StatusNotifierItemTest, RegistersAgainWhenTheWatcherComesBack) {
    watcher->stop();
    ASSERT_TRUE(waitUntil([&] { return item->strip() != nullptr; }));
    FakeWatcher second(hostBus);
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(waitUntil([&] { return !second.registeredServices.isEmpty(); }));
    EXPECT_EQ(second.registeredServices.first(), service);
    EXPECT_TRUE(waitUntil([&] { return item->strip() == nullptr; }));
}

TEST(StatusItemWithoutWatcher, UsesTheStrip) {
    shellTestApp();
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    }
    auto appBus = bus.connect(QStringLiteral("lonely"));
    FixedAppInfo appInfo;
    QtApplication application(appInfo);
    LinuxStatusItem item(24, 24, appBus, application, nullptr);
    EXPECT_TRUE(waitUntil([&] { return item.strip() != nullptr && item.strip()->isVisible(); }));
}

} // namespace
