#include "FakeNotificationServer.h"
#include "Platform/Linux/Desktop/DBusNotifications.h"
#include "Platform/Testing/FixedAppInfo.h"
#include "PrivateBus.h"
#include "QtTestApplication.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

namespace tolvin {
namespace {

using testing::FakeNotificationServer;
using testing::pumpUntil;

struct Outcome {
    bool done = false;
    bool granted = false;
    std::optional<std::string> error;
};

class DBusNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::qtApplication();
        TOLVIN_REQUIRE_COMPONENT(bus.started(), bus.failure().toStdString());
        static int counter = 0;
        const QString suffix = QString::number(++counter);
        client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client") + suffix);
        server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("server") + suffix);
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(server.isConnected());
        notifications = std::make_unique<DBusNotifications>(appInfo, client);
    }
    void TearDown() override {
        notifications.reset();
        QDBusConnection::disconnectFromBus(client.name());
        QDBusConnection::disconnectFromBus(server.name());
    }

    void serve() {
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    Outcome authorize() {
        Outcome outcome;
        notifications->requestAuthorization(true, true, [&](bool granted, auto error) {
            outcome = {true, granted, std::move(error)};
        });
        EXPECT_FALSE(outcome.done) << "completion ran inside the call";
        EXPECT_TRUE(pumpUntil([&] { return outcome.done; }));
        return outcome;
    }

    Outcome post(const NotificationRequest& request) {
        Outcome outcome;
        notifications->add(request, [&](auto error) { outcome = {true, false, std::move(error)}; });
        EXPECT_FALSE(outcome.done) << "completion ran inside the call";
        EXPECT_TRUE(pumpUntil([&] { return outcome.done; }));
        return outcome;
    }

    testing::PrivateBus bus;
    QDBusConnection client{QString()};
    QDBusConnection server{QString()};
    tolvin::testing::FixedAppInfo appInfo;
    FakeNotificationServer fake;
    std::unique_ptr<DBusNotifications> notifications;
};

const NotificationRequest kRequest{"6F1C2A94-0000-4000-8000-000000000001", "Focus session complete",
                                   "<b>& write — 25m of focus.", NotificationSound::Default};

TEST_F(DBusNotificationsTest, NotifyCarriesTolvinsIdentityAndThePlainBody) {
    serve();
    EXPECT_EQ(authorize().granted, true);
    const Outcome outcome = post(kRequest);
    EXPECT_EQ(outcome.error, std::nullopt);
    ASSERT_EQ(fake.received.size(), 1u);
    const auto& n = fake.received.front();
    EXPECT_EQ(n.appName, "Tolvin");
    EXPECT_EQ(n.replacesId, 0u);
    EXPECT_EQ(n.appIcon, "org.tolvin.Tolvin");
    EXPECT_EQ(n.summary, "Focus session complete");
    EXPECT_EQ(n.body, QString::fromUtf8("<b>& write — 25m of focus."));
    EXPECT_TRUE(n.actions.isEmpty());
    EXPECT_EQ(n.expireTimeout, -1);
    EXPECT_EQ(n.hints.value("desktop-entry").toString(), "org.tolvin.Tolvin");
}

TEST_F(DBusNotificationsTest, MarkupServersGetAnEscapedBodyAndEachSoundItsHint) {
    fake.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
    serve();
    const struct {
        NotificationSound sound;
        const char* presentHint;
        QVariant value;
        const char* absentHint;
    } cases[] = {
        {NotificationSound::Default, "sound-name", QVariant(QStringLiteral("complete")),
         "suppress-sound"},
        {NotificationSound::None, "suppress-sound", QVariant(true), "sound-name"},
    };
    for (const auto& c : cases) {
        fake.received.clear();
        NotificationRequest request = kRequest;
        request.sound = c.sound;
        EXPECT_EQ(post(request).error, std::nullopt);
        ASSERT_EQ(fake.received.size(), 1u);
        const auto& n = fake.received.front();
        EXPECT_EQ(n.body, QString::fromUtf8("&lt;b&gt;&amp; write — 25m of focus."));
        EXPECT_EQ(n.hints.value(c.presentHint), c.value) << c.presentHint;
        EXPECT_EQ(n.hints.value(c.presentHint).metaType(), c.value.metaType()) << c.presentHint;
        EXPECT_FALSE(n.hints.contains(c.absentHint)) << c.absentHint;
    }
}

TEST_F(DBusNotificationsTest, AnAbsentServiceIsRefusedWithTheBusError) {
    const Outcome permission = authorize();
    EXPECT_FALSE(permission.granted);
    ASSERT_TRUE(permission.error.has_value());
    EXPECT_NE(permission.error->find("org.freedesktop.Notifications"), std::string::npos)
        << *permission.error;
    const Outcome delivery = post(kRequest);
    ASSERT_TRUE(delivery.error.has_value());
    EXPECT_FALSE(delivery.error->empty());
}

TEST_F(DBusNotificationsTest, AServerThatAnswersWithAnErrorPassesItsMessageOn) {
    fake.failing = true;
    serve();
    const Outcome permission = authorize();
    EXPECT_FALSE(permission.granted);
    EXPECT_EQ(permission.error, "Notifications are switched off");
    EXPECT_EQ(post(kRequest).error, "Notifications are switched off");
    EXPECT_TRUE(fake.received.empty());
}

} // namespace
} // namespace tolvin
