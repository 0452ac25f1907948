#include "StatusNotifierItemAdaptor.h"

#include "DBusMenuExporter.h"
#include "StatusNotifierItem.h"

namespace tolvin {

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item), m_item(item) {
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::id() const {
    return m_item->id();
}
QString StatusNotifierItemAdaptor::title() const {
    return m_item->title();
}
QString StatusNotifierItemAdaptor::iconName() const {
    return m_item->iconName();
}
QString StatusNotifierItemAdaptor::iconThemePath() const {
    return m_item->iconThemePath();
}
SniPixmapList StatusNotifierItemAdaptor::iconPixmap() const {
    return m_item->pixmaps();
}
SniToolTip StatusNotifierItemAdaptor::toolTip() const {
    return {{}, {}, m_item->title(), {}};
}
QDBusObjectPath StatusNotifierItemAdaptor::menu() const {
    return QDBusObjectPath(QString::fromLatin1(DBusMenuExporter::kPath));
}
QString StatusNotifierItemAdaptor::label() const {
    return m_item->label();
}
QString StatusNotifierItemAdaptor::labelGuide() const {
    return m_item->labelGuide();
}

void StatusNotifierItemAdaptor::Activate(int x, int y) {
    m_item->activate({x, y});
}
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}
void StatusNotifierItemAdaptor::ContextMenu(int x, int y) {
    m_item->contextMenu({x, y});
}
void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

} // namespace tolvin
