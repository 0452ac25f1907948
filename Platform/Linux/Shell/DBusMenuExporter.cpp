#include "DBusMenuExporter.h"

#include "DBusMenuAdaptor.h"
#include "ShellDBusTypes.h"

#include <QMetaObject>

namespace tolvin {

namespace {

// dbusmenu marks mnemonics with "_"; ours have none, so every underscore is literal.
QString menuLabel(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('_'), QStringLiteral("__"));
}

// Same items of the same kinds: only labels or enabled states can differ.
bool sameStructure(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].separator != b[i].separator) {
            return false;
        }
    }
    return true;
}

QVariantMap filtered(const QVariantMap& all, const QStringList& names) {
    if (names.isEmpty()) {
        return all;
    }
    QVariantMap out;
    for (const auto& name : names) {
        if (all.contains(name)) {
            out.insert(name, all.value(name));
        }
    }
    return out;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QObject* parent)
    : QObject(parent), m_adaptor(new DBusMenuAdaptor(this)) {
    registerShellDBusTypes();
}

bool DBusMenuExporter::exportOn(QDBusConnection& bus) {
    return bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors);
}

void DBusMenuExporter::setItems(std::vector<MenuItem> items) {
    if (!sameStructure(m_items, items)) {
        m_items = std::move(items);
        ++m_revision;
        Q_EMIT m_adaptor->LayoutUpdated(m_revision, 0);
        return;
    }
    DBusMenuItemPropertiesList updated;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].title != m_items[i].title || items[i].enabled != m_items[i].enabled) {
            updated.append(DBusMenuItemProperties{static_cast<int>(i) + 1, {}});
        }
    }
    m_items = std::move(items);
    for (auto& entry : updated) {
        entry.properties = itemProperties(entry.id, {});
    }
    if (!updated.isEmpty()) {
        Q_EMIT m_adaptor->ItemsPropertiesUpdated(updated, {});
    }
}

bool DBusMenuExporter::hasItem(int id) const {
    return id >= 0 && id <= static_cast<int>(m_items.size());
}

QVariantMap DBusMenuExporter::itemProperties(int id, const QStringList& names) const {
    QVariantMap all;
    if (id == 0) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (hasItem(id)) {
        const auto& item = m_items[static_cast<std::size_t>(id - 1)];
        if (item.separator) {
            all.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            all.insert(QStringLiteral("type"), QStringLiteral("standard"));
            all.insert(QStringLiteral("label"), menuLabel(item.title));
            all.insert(QStringLiteral("enabled"), item.enabled);
        }
        all.insert(QStringLiteral("visible"), true);
    }
    return filtered(all, names);
}

DBusMenuLayoutItem DBusMenuExporter::layout(int parentId, int depth,
                                            const QStringList& names) const {
    DBusMenuLayoutItem node;
    node.id = hasItem(parentId) ? parentId : 0;
    node.properties = itemProperties(node.id, names);
    if (node.id == 0 && depth != 0) {
        for (int id = 1; id <= static_cast<int>(m_items.size()); ++id) {
            node.children.append({id, itemProperties(id, names), {}});
        }
    }
    return node;
}

DBusMenuItemPropertiesList DBusMenuExporter::groupProperties(const QList<int>& ids,
                                                             const QStringList& names) const {
    DBusMenuItemPropertiesList out;
    // No ids asks for every item.
    QList<int> wanted = ids;
    if (wanted.isEmpty()) {
        for (int id = 0; id <= static_cast<int>(m_items.size()); ++id) {
            wanted.append(id);
        }
    }
    for (int id : wanted) {
        if (hasItem(id)) {
            out.append({id, itemProperties(id, names)});
        }
    }
    return out;
}

void DBusMenuExporter::event(int id, const QString& eventId) {
    if (eventId != QLatin1String("clicked") || id <= 0 || !hasItem(id)) {
        return;
    }
    const auto& item = m_items[static_cast<std::size_t>(id - 1)];
    if (item.separator || !item.enabled || !item.action) {
        return;
    }
    // After the reply, and with a copy: the action may change the menu.
    auto action = item.action;
    QMetaObject::invokeMethod(
        this, [action] { action(); }, Qt::QueuedConnection);
}

} // namespace tolvin
