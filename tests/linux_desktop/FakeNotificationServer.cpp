#include "FakeNotificationServer.h"

namespace tolvin::testing {

namespace {
const QString kRefusal = QStringLiteral("org.freedesktop.DBus.Error.Failed");
const QString kRefusalText = QStringLiteral("Notifications are switched off");
} // namespace

QStringList FakeNotificationServer::GetCapabilities() {
    if (failing) {
        sendErrorReply(kRefusal, kRefusalText);
        return {};
    }
    return capabilities;
}

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
    if (failing) {
        sendErrorReply(kRefusal, kRefusalText);
        return {};
    }
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int expireTimeout) {
    if (failing) {
        sendErrorReply(kRefusal, kRefusalText);
        return 0;
    }
    received.push_back(
        {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return static_cast<uint>(received.size());
}

} // namespace tolvin::testing
