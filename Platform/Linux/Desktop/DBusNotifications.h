#pragma once

#include "Platform/Notifications.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace tolvin {

class AppInfo;

// Desktop notifications through the freedesktop notification service on the
// session bus. Every call is asynchronous; completions run later from the loop.
class DBusNotifications : public Notifications {
public:
    explicit DBusNotifications(const AppInfo& appInfo,
                               QDBusConnection bus = QDBusConnection::sessionBus());
    ~DBusNotifications() override;
    DBusNotifications(const DBusNotifications&) = delete;
    DBusNotifications& operator=(const DBusNotifications&) = delete;

    // Granted when the notification service answers; its error otherwise.
    void requestAuthorization(
        bool alert, bool sound,
        std::function<void(bool granted, std::optional<std::string> error)> completion) override;
    void add(const NotificationRequest& request,
             std::function<void(std::optional<std::string> error)> completion) override;

    // "&", "<" and ">" as entities, for servers that read the body as markup.
    static QString escapeMarkup(const QString& text);

private:
    void notify(const NotificationRequest& request, const QStringList& capabilities,
                std::function<void(std::optional<std::string> error)> completion);

    QDBusConnection m_bus;
    QString m_applicationId;
    // Parent of the pending-call watchers: they and their completions end with us.
    std::unique_ptr<QObject> m_context;
};

} // namespace tolvin
