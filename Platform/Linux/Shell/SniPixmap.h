#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>

namespace tolvin {

// One icon size of a status notifier item: ARGB32 pixels, network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};

using SniPixmapList = QList<SniPixmap>;

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);

} // namespace tolvin

Q_DECLARE_METATYPE(tolvin::SniPixmap)
Q_DECLARE_METATYPE(tolvin::SniPixmapList)
