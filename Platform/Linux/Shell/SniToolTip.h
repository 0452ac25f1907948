#pragma once

#include "SniPixmap.h"

#include <QString>

namespace tolvin {

// (sa(iiay)ss): icon name, icon pixmaps, title, body.
struct SniToolTip {
    QString iconName;
    SniPixmapList pixmaps;
    QString title;
    QString body;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip);

} // namespace tolvin

Q_DECLARE_METATYPE(tolvin::SniToolTip)
