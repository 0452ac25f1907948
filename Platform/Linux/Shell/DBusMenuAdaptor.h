#pragma once

#include "DBusMenuEvent.h"
#include "DBusMenuItemProperties.h"
#include "DBusMenuLayoutItem.h"

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QStringList>

namespace tolvin {

class DBusMenuExporter;

// com.canonical.dbusmenu as hosts call it: GTK hosts (xfce4-panel) click
// through EventGroup and AboutToShowGroup, Qt hosts through Event.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    explicit DBusMenuAdaptor(DBusMenuExporter* exporter);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   tolvin::DBusMenuLayoutItem& layout);
    tolvin::DBusMenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                          const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    // Answers the ids it does not know.
    QList<int> EventGroup(const tolvin::DBusMenuEventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const tolvin::DBusMenuItemPropertiesList& updatedProps,
                                const tolvin::DBusMenuRemovedPropertiesList& removedProps);

private:
    DBusMenuExporter* m_exporter;
};

} // namespace tolvin
