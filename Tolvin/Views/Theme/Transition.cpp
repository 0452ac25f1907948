#include "Transition.h"

#include <algorithm>

namespace tolvin {

Transition::Frame Transition::frame(qreal presence, bool inserting, QSizeF size) const {
    const qreal p = std::clamp<qreal>(presence, 0, 1);
    const qreal away = 1 - p;
    Frame f;
    switch (kind) {
    case Kind::opacity:
        f.opacity = p;
        break;
    case Kind::offset:
        f.transform.translate(offset.x() * away, offset.y() * away);
        break;
    case Kind::scale: {
        const qreal s = scale + (1 - scale) * p;
        f.transform.translate(size.width() / 2, size.height() / 2);
        f.transform.scale(s, s);
        f.transform.translate(-size.width() / 2, -size.height() / 2);
        f.opacity = p;
        break;
    }
    case Kind::push: {
        Edge from = edge;
        if (!inserting) {
            // A removed view leaves towards the side opposite to where new ones enter.
            from = edge == Edge::leading    ? Edge::trailing
                   : edge == Edge::trailing ? Edge::leading
                   : edge == Edge::top      ? Edge::bottom
                                            : Edge::top;
        }
        const qreal dx = from == Edge::leading    ? -size.width()
                         : from == Edge::trailing ? size.width()
                                                  : 0;
        const qreal dy = from == Edge::top      ? -size.height()
                         : from == Edge::bottom ? size.height()
                                                : 0;
        f.transform.translate(dx * away, dy * away);
        f.opacity = p;
        break;
    }
    }
    return f;
}

} // namespace tolvin
