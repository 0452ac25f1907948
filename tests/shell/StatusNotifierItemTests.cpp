#include "Platform/Linux/Shell/DBusMenuEvent.h"
#include "Platform/Linux/Shell/DBusMenuItemProperties.h"
#include "Platform/Linux/Shell/DBusMenuLayoutItem.h"
#include "Platform/Linux/Shell/DesktopColourScheme.h"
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
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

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
    // Only a property changed: the host hears which, and keeps its layout.
    EXPECT_EQ(layouts.count(QStringLiteral("LayoutUpdated")), 0);
    ASSERT_EQ(layouts.count(QStringLiteral("ItemsPropertiesUpdated")), 1);
    const auto updated =
        qdbus_cast<DBusMenuItemPropertiesList>(layouts.messages.front().arguments().value(0));
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated.first().id, updateId);
    EXPECT_TRUE(updated.first().properties.value(QStringLiteral("enabled")).toBool());
    click();
    EXPECT_EQ(checks, 1);

    // Items that come or go change the layout.
    layouts.clear();
    application->setCommandsAfterAppInfo({});
    settle();
    EXPECT_EQ(layouts.count(QStringLiteral("LayoutUpdated")), 1);
    EXPECT_EQ(layouts.count(QStringLiteral("ItemsPropertiesUpdated")), 0);
}

// The calls GTK hosts make (xfce4-panel through libdbusmenu): properties of
// several items, one property, the group before showing, and clicks in groups.
TEST_F(StatusNotifierItemTest, AnswersTheGroupCallsOfDBusMenu) {
    int settings = 0;
    application->setSettingsScene([&] { ++settings; });
    settle();
    auto menuCall = [&](const char* method) {
        return QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                              QStringLiteral("com.canonical.dbusmenu"),
                                              QString::fromLatin1(method));
    };
    // About, -, Settings…, -, Quit: Settings… is item 3.
    auto group = menuCall("GetGroupProperties");
    group << QVariant::fromValue(QList<int>{1, 3, 2, 99})
          << QStringList{QStringLiteral("label"), QStringLiteral("type")};
    auto reply = callAndWait(hostBus, group);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const auto items = qdbus_cast<DBusMenuItemPropertiesList>(reply.arguments().value(0));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("About Tolvin"));
    EXPECT_EQ(items[1].properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("Settings…"));
    EXPECT_EQ(items[2].properties.value(QStringLiteral("type")).toString(),
              QStringLiteral("separator"));
    EXPECT_FALSE(items[0].properties.contains(QStringLiteral("enabled")));

    auto all = menuCall("GetGroupProperties");
    all << QVariant::fromValue(QList<int>{}) << QStringList{QStringLiteral("label")};
    reply = callAndWait(hostBus, all);
    EXPECT_EQ(qdbus_cast<DBusMenuItemPropertiesList>(reply.arguments().value(0)).size(), 6)
        << "no ids: the root and every item";

    auto one = menuCall("GetProperty");
    one << 5 << QStringLiteral("label");
    reply = callAndWait(hostBus, one);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toString(),
              QStringLiteral("Quit Tolvin"));

    auto aboutToShow = menuCall("AboutToShowGroup");
    aboutToShow << QVariant::fromValue(QList<int>{0, 42});
    reply = callAndWait(hostBus, aboutToShow);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().value(1)), QList<int>{42});

    // Hover and click on Settings… plus a click on an item that is not there.
    auto events = menuCall("EventGroup");
    DBusMenuEventList list{{3, QStringLiteral("hovered"), QDBusVariant(0), 10},
                           {3, QStringLiteral("clicked"), QDBusVariant(0), 11},
                           {77, QStringLiteral("clicked"), QDBusVariant(0), 12}};
    events << QVariant::fromValue(list);
    reply = callAndWait(hostBus, events);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().value(0)), QList<int>{77});
    EXPECT_TRUE(waitUntil([&] { return settings == 1; }));
    settle();
    EXPECT_EQ(settings, 1);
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

// A watcher with no panel behind it shows nothing: the strip stands in
// until a host registers.
TEST(StatusItemWithWatcherWithoutHost, UsesTheStripUntilAHostRegisters) {
    shellTestApp();
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    }
    auto appBus = bus.connect(QStringLiteral("hostless-app"));
    auto watcherBus = bus.connect(QStringLiteral("hostless-watcher"));
    FakeWatcher watcher(watcherBus);
    watcher.hasHost = false;
    ASSERT_TRUE(watcher.start());
    FixedAppInfo appInfo;
    QtApplication application(appInfo);
    LinuxStatusItem item(24, 24, appBus, application, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !watcher.registeredServices.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return item.strip() != nullptr && item.strip()->isVisible(); }));
    EXPECT_FALSE(item.notifierItem().isRegistered());

    watcher.registerHost();
    EXPECT_TRUE(waitUntil([&] { return item.strip() == nullptr; }));
    EXPECT_TRUE(item.notifierItem().isRegistered());
}

// The icon's tone follows the desktop's colour scheme from the portal, also
// when it changes; by name, the host finds our symbolic icons.
TEST(StatusItemTone, FollowsThePortalsColourScheme) {
    shellTestApp();
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    }
    auto appBus = bus.connect(QStringLiteral("tone-app"));
    auto hostBus = bus.connect(QStringLiteral("tone-host"));
    FakeWatcher watcher(hostBus);
    ASSERT_TRUE(watcher.start());
    FakePortal portal(hostBus, 2); // light
    ASSERT_TRUE(portal.start());
    FixedAppInfo appInfo;
    appInfo.resourceRoot = std::string(std::getenv("TOLVIN_BINARY_DIR")) + "/share/tolvin";
    QtApplication application(appInfo);
    LinuxStatusItem item(24, 24, appBus, application, nullptr);
    item.installContent(solidMark(), 2, 5);
    ASSERT_TRUE(waitUntil([&] { return !watcher.registeredServices.isEmpty(); }));
    const QString service = watcher.registeredServices.first();
    auto property = [&](const char* name) {
        auto call = QDBusMessage::createMethodCall(
            service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << kItemInterface << QString::fromLatin1(name);
        return callAndWait(hostBus, call).arguments().value(0).value<QDBusVariant>().variant();
    };
    // The centre of the largest pixmap: red, in network byte order after alpha.
    auto centreRed = [&] {
        const auto icons = qdbus_cast<SniPixmapList>(property("IconPixmap").value<QDBusArgument>());
        const auto& largest = *std::max_element(icons.begin(), icons.end(),
                                                [](auto& a, auto& b) { return a.width < b.width; });
        const int centre = (largest.height / 2 * largest.width + largest.width / 2) * 4;
        return static_cast<int>(static_cast<unsigned char>(largest.bytes[centre + 1]));
    };
    const QString folder =
        property("IconThemePath").toString() + QStringLiteral("/hicolor/scalable/status");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/tolvin-status-dark-symbolic.svg")));
    EXPECT_TRUE(waitUntil([&] { return centreRed() < 60; })) << "a dark mark for a light desktop";
    EXPECT_EQ(property("IconName").toString(), QStringLiteral("tolvin-status-dark-symbolic"));

    SignalRecorder icons(hostBus, QString(), QStringLiteral("/StatusNotifierItem"), kItemInterface);
    portal.setColourScheme(1); // dark
    EXPECT_TRUE(waitUntil([&] { return icons.count(QStringLiteral("NewIcon")) == 1; }));
    EXPECT_GT(centreRed(), 200);
    EXPECT_EQ(property("IconName").toString(), QStringLiteral("tolvin-status-light-symbolic"));

    // Each pulse step has its icon, so hosts that load by name pulse too.
    for (const auto& [alpha, name] : std::vector<std::pair<double, QString>>{
             {0.3, QStringLiteral("tolvin-status-light-30-symbolic")},
             {0.5, QStringLiteral("tolvin-status-light-48-symbolic")},
             {0.8, QStringLiteral("tolvin-status-light-83-symbolic")},
             {1.0, QStringLiteral("tolvin-status-light-symbolic")}}) {
        item.setAlphaValue(alpha);
        EXPECT_TRUE(waitUntil([&] { return property("IconName").toString() == name; })) << alpha;
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name + QStringLiteral(".svg")));
    }
}

// Without the portal's answer, the GTK theme the user chose says dark or light.
TEST(DesktopColourSchemeFromTheme, ReadsTheGtkThemeName) {
    QTemporaryDir dir;
    struct Case {
        const char* variable;
        const char* settings; // nullptr: no settings file
        DesktopColourScheme::Scheme scheme;
    };
    using S = DesktopColourScheme::Scheme;
    const Case cases[] = {
        {"Adwaita:dark", nullptr, S::dark},
        {"Adwaita", "[Settings]\ngtk-theme-name=Adwaita-dark\n", S::light}, // the variable wins
        {"", "[Settings]\ngtk-theme-name=Arc-Dark\n", S::dark},
        {"", "[Settings]\ngtk-theme-name=Adwaita\n", S::light},
        {"", "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n", S::dark},
        {"", "[Settings]\ngtk-application-prefer-dark-theme=true\n", S::dark},
        {"", "[Settings]\n", S::dark}, // nothing said: most panels are dark
        {"", nullptr, S::dark},
    };
    int n = 0;
    for (const auto& c : cases) {
        QString file;
        if (c.settings) {
            file = dir.filePath(QStringLiteral("settings-%1.ini").arg(n++));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.settings);
        }
        EXPECT_EQ(DesktopColourScheme::fromGtkTheme(QString::fromLatin1(c.variable), file),
                  c.scheme)
            << c.variable << " / " << (c.settings ? c.settings : "(none)");
    }
}

} // namespace
