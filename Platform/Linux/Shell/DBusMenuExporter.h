#pragma once

#include "DBusMenuItemProperties.h"
#include "DBusMenuLayoutItem.h"
#include "Platform/Application.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <vector>

namespace tolvin {

class DBusMenuAdaptor;

// The application menu exported over com.canonical.dbusmenu, for hosts that
// open an item's menu themselves. Ids: 0 is the root, items count from 1.
class DBusMenuExporter : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/MenuBar";

    explicit DBusMenuExporter(QObject* parent = nullptr);
    bool exportOn(QDBusConnection& bus);

    // Announces what changed: a new layout when items came, went or changed
    // kind, else the changed properties; nothing when nothing shown changed.
    void setItems(std::vector<MenuItem> items);
    const std::vector<MenuItem>& items() const { return m_items; }
    uint revision() const { return m_revision; }

    DBusMenuLayoutItem layout(int parentId, int depth, const QStringList& names) const;
    DBusMenuItemPropertiesList groupProperties(const QList<int>& ids,
                                               const QStringList& names) const;
    QVariantMap itemProperties(int id, const QStringList& names) const;
    bool hasItem(int id) const;
    // A host's event; "clicked" runs the item's action after the reply.
    void event(int id, const QString& eventId);

private:
    std::vector<MenuItem> m_items;
    uint m_revision = 1;
    DBusMenuAdaptor* m_adaptor;
};

} // namespace tolvin
