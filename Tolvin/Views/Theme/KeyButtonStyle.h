#pragma once

#include "Bevel.h"

namespace tolvin {

// An ordinary or latching key: travels down when pressed, sinks into the
// latched look while `isOn`.
struct KeyButtonStyle {
    Bevel bevel;
    Bevel latchedBevel;
    qreal radius;
    bool isOn;
};

} // namespace tolvin
