#include "GnomeShellWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace tolvin {

namespace {

std::optional<QJsonObject> object(const QString& json) {
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

} // namespace

GnomeShellWorkspace::GnomeShellWorkspace(QDBusConnection bus, Log* log, QString marksFile,
                                         StartTimeReader startTime, QObject* parent)
    : ReportedWindows(log,
                      marksFile.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                QStringLiteral("/tolvin/shell-minimized-windows")
                          : marksFile,
                      std::move(startTime), parent),
      m_bus(std::move(bus)) {
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kObjectPath);
    const QString interface = QString::fromLatin1(kInterface);
    // Qt matches the sender against the name's owner.
    m_bus.connect(service, path, interface, QStringLiteral("WindowCreated"), this,
                  SLOT(onWindowCreated(QString)));
    m_bus.connect(service, path, interface, QStringLiteral("WindowChanged"), this,
                  SLOT(onWindowChanged(QString)));
    m_bus.connect(service, path, interface, QStringLiteral("WindowClosed"), this,
                  SLOT(onWindowClosed(QString)));
    m_bus.connect(service, path, interface, QStringLiteral("FocusChanged"), this,
                  SLOT(onFocusChanged(QString)));
    const auto reply = m_bus.call(
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("ListWindows")),
        QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        logError(QStringLiteral("Tolvin's GNOME Shell extension did not list the windows: %1")
                     .arg(reply.errorMessage()));
        return;
    }
    const auto listed = object(reply.arguments().front().toString());
    if (listed) {
        replaceAll(listed->value(QStringLiteral("windows")).toArray(),
                   listed->value(QStringLiteral("active")).toString());
    }
}

void GnomeShellWorkspace::call(const char* method, const QString& id) {
    auto message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kInterface), QString::fromLatin1(method));
    message.setArguments({id});
    m_bus.asyncCall(message, 5000);
}

void GnomeShellWorkspace::onWindowCreated(const QString& json) {
    if (const auto o = object(json)) {
        windowReported(*o);
    }
}

void GnomeShellWorkspace::onWindowChanged(const QString& json) {
    if (const auto o = object(json)) {
        windowReported(*o);
    }
}

void GnomeShellWorkspace::onWindowClosed(const QString& id) {
    removeWindow(id);
}

void GnomeShellWorkspace::onFocusChanged(const QString& json) {
    windowActivated(object(json));
}

} // namespace tolvin
