#include "DBusSessionProbe.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <string_view>

namespace tolvin {

namespace {
constexpr const char* kExtensionUuid = "tolvin@tolvin.org";
}

bool DBusSessionProbe::isWaylandSession() const {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (session && std::string_view(session) == "wayland");
}

bool DBusSessionProbe::kwinOnBus() const {
    auto* bus = m_bus.interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.kde.KWin")).value();
}

bool DBusSessionProbe::shellExtensionAnswers() const {
    auto* bus = m_bus.interface();
    if (!bus || !bus->isServiceRegistered(QStringLiteral("org.gnome.Shell")).value()) {
        return false;
    }
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/tolvin/ShellExtension"),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const auto reply = m_bus.call(message, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().front().toString().contains(
               QStringLiteral("org.tolvin.ShellExtension"));
}

bool DBusSessionProbe::shellExtensionInstalled() const {
    QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
    folders += QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const auto& folder : folders) {
        const QString metadata = folder + QStringLiteral("/gnome-shell/extensions/") +
                                 QLatin1String(kExtensionUuid) + QStringLiteral("/metadata.json");
        if (QFileInfo::exists(metadata)) {
            return true;
        }
    }
    return false;
}

} // namespace tolvin
