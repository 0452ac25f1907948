#pragma once

namespace tolvin {

// Points in the desktop's coordinates: x to the right, y downward.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    bool operator==(const Rect&) const = default;
};

// Which side of a rectangle an attached window opens on, named as the
// platform names a view's edges: minY is the side below it on screen.
enum class RectEdge { minX, minY, maxX, maxY };

} // namespace tolvin
