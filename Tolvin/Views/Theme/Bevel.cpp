#include "Bevel.h"

#include "Instrument.h"
#include "Shapes.h"

#include <algorithm>

namespace tolvin {

namespace {

QColor rgb(int r, int g, int b) {
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f);
}

} // namespace

QLinearGradient Bevel::gradient(const QRectF& rect) const {
    return Shapes::verticalGradient(rect, face, faceStops);
}

Bevel Bevel::thinned(qreal amount) const {
    Bevel b = *this;
    b.topWidth = topWidth + (std::max<qreal>(topWidth - 1, 0) - topWidth) * amount;
    b.bottomWidth = bottomWidth + (std::max<qreal>(bottomWidth - 1.5, 0.5) - bottomWidth) * amount;
    return b;
}

const Bevel& Bevel::key() {
    static const Bevel b{
        {rgb(35, 36, 39), rgb(24, 25, 27)}, {}, rgb(53, 54, 59), 1, rgb(5, 5, 6), 2};
    return b;
}

const Bevel& Bevel::cardKey() {
    static const Bevel b{
        {rgb(43, 44, 48), rgb(30, 31, 34)}, {}, rgb(61, 62, 67), 1, rgb(5, 5, 6), 2};
    return b;
}

const Bevel& Bevel::card() {
    static const Bevel b{
        {rgb(32, 33, 36), rgb(23, 24, 26)}, {}, rgb(49, 50, 54), 1, rgb(5, 5, 6), 2};
    return b;
}

const Bevel& Bevel::modeIndicator() {
    static const Bevel b{
        {rgb(52, 53, 58), rgb(34, 35, 38)}, {}, rgb(74, 75, 81), 1, rgb(5, 5, 6), 2};
    return b;
}

const Bevel& Bevel::latched() {
    static const Bevel b{
        {rgb(18, 16, 9), rgb(31, 27, 19)}, {}, rgb(5, 4, 3), 2, rgb(66, 59, 45), 1};
    return b;
}

const Bevel& Bevel::primary() {
    static const Bevel b{{rgb(255, 198, 79), rgb(240, 160, 18), rgb(217, 139, 0)},
                         std::vector<qreal>{0, 0.55, 1},
                         rgb(255, 224, 160),
                         1,
                         rgb(110, 70, 0),
                         2};
    return b;
}

const Bevel& Bevel::well() {
    static const Bevel b{{Instrument::Palette::well(), Instrument::Palette::well()},
                         {},
                         QColor(0, 0, 0),
                         1,
                         rgb(42, 42, 45),
                         1};
    return b;
}

const Bevel& Bevel::field() {
    static const Bevel b{{Instrument::Palette::field(), Instrument::Palette::field()},
                         {},
                         QColor(0, 0, 0),
                         1,
                         rgb(44, 44, 47),
                         1};
    return b;
}

} // namespace tolvin
