#pragma once

#include <QSizeF>
#include <QTransform>

namespace tolvin {

// How a view paints while it is inserted or removed: `presence` runs from 0
// (absent) to 1 (in place).
struct Transition {
    enum class Kind { opacity, offset, scale, push };
    enum class Edge { leading, trailing, top, bottom };

    Kind kind = Kind::opacity;
    QPointF offset;             // offset: where the view sits when absent
    qreal scale = 0;            // scale: its size factor when absent
    Edge edge = Edge::trailing; // push: the edge an inserted view comes from

    struct Frame {
        qreal opacity = 1;
        QTransform transform;
    };

    static Transition fade() { return {}; }
    static Transition offsetBy(QPointF by) { return {Kind::offset, by}; }
    static Transition scaled(qreal from) { return {Kind::scale, {}, from}; }
    static Transition push(Edge from) { return {Kind::push, {}, 0, from}; }

    // The frame of a view of `size` at `presence`; `inserting` tells a push
    // which way to go (removed views leave by the opposite edge).
    Frame frame(qreal presence, bool inserting, QSizeF size) const;
};

} // namespace tolvin
