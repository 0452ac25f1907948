#include "DBusNotifications.h"

#include "Platform/AppInfo.h"
#include "QtAppInfo.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace tolvin {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

std::string errorText(const QDBusError& error) {
    const QString text = error.message().isEmpty() ? error.name() : error.message();
    return text.toStdString();
}

} // namespace

DBusNotifications::DBusNotifications(const AppInfo& appInfo, QDBusConnection bus)
    : m_bus(std::move(bus)),
      m_applicationId(QString::fromStdString(appInfo.bundleIdentifier().value_or(kApplicationId))),
      m_context(std::make_unique<QObject>()) {}

DBusNotifications::~DBusNotifications() = default;

QString DBusNotifications::escapeMarkup(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') {
            escaped += QLatin1String("&amp;");
        } else if (c == u'<') {
            escaped += QLatin1String("&lt;");
        } else if (c == u'>') {
            escaped += QLatin1String("&gt;");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void DBusNotifications::requestAuthorization(
    bool, bool, std::function<void(bool granted, std::optional<std::string> error)> completion) {
    auto call = [this](const QString& method) {
        return new QDBusPendingCallWatcher(
            m_bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, method)),
            m_context.get());
    };
    auto* first = call(QStringLiteral("GetCapabilities"));
    QObject::connect(
        first, &QDBusPendingCallWatcher::finished, m_context.get(),
        [this, call, completion = std::move(completion)](QDBusPendingCallWatcher* watcher) {
            watcher->deleteLater();
            if (!watcher->isError()) {
                completion(true, std::nullopt);
                return;
            }
            // A server without capabilities may still tell who it is.
            auto* second = call(QStringLiteral("GetServerInformation"));
            QObject::connect(second, &QDBusPendingCallWatcher::finished, m_context.get(),
                             [completion](QDBusPendingCallWatcher* again) {
                                 again->deleteLater();
                                 if (again->isError()) {
                                     completion(false, errorText(again->error()));
                                 } else {
                                     completion(true, std::nullopt);
                                 }
                             });
        });
}

void DBusNotifications::add(const NotificationRequest& request,
                            std::function<void(std::optional<std::string> error)> completion) {
    // The capabilities decide whether the body is markup; ask each time, since
    // the notification server may have been replaced meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("GetCapabilities"))),
        m_context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context.get(),
                     [this, request, completion = std::move(completion)](
                         QDBusPendingCallWatcher* finished) mutable {
                         finished->deleteLater();
                         QDBusPendingReply<QStringList> reply = *finished;
                         // Without an answer, Notify itself reports the failure.
                         const QStringList capabilities =
                             reply.isValid() ? reply.value() : QStringList{};
                         notify(request, capabilities, std::move(completion));
                     });
}

void DBusNotifications::notify(const NotificationRequest& request, const QStringList& capabilities,
                               std::function<void(std::optional<std::string> error)> completion) {
    QString body = QString::fromStdString(request.body);
    if (capabilities.contains(QStringLiteral("body-markup"))) {
        body = escapeMarkup(body);
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), m_applicationId);
    if (request.sound == NotificationSound::Default) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("complete"));
    } else {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    message << QStringLiteral("Tolvin") << quint32(0) << m_applicationId
            << QString::fromStdString(request.title) << body << QStringList{} << hints
            << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), m_context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context.get(),
                     [completion = std::move(completion)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (finished->isError()) {
                             completion(errorText(finished->error()));
                         } else {
                             completion(std::nullopt);
                         }
                     });
}

} // namespace tolvin
