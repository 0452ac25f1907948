#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace tolvin {

// (isvu): one event of EventGroup, as hosts send them.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

using DBusMenuEventList = QList<DBusMenuEvent>;

// (ias): the properties an item no longer has, as ItemsPropertiesUpdated sends them.
struct DBusMenuRemovedProperties {
    int id = 0;
    QStringList names;
};

using DBusMenuRemovedPropertiesList = QList<DBusMenuRemovedProperties>;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuRemovedProperties& removed);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuRemovedProperties& removed);

} // namespace tolvin

Q_DECLARE_METATYPE(tolvin::DBusMenuEvent)
Q_DECLARE_METATYPE(tolvin::DBusMenuEventList)
Q_DECLARE_METATYPE(tolvin::DBusMenuRemovedProperties)
Q_DECLARE_METATYPE(tolvin::DBusMenuRemovedPropertiesList)
