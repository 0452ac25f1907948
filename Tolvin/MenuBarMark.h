#pragma once

#include "Platform/StatusItem.h"

namespace tolvin {

// The mark as the status item's template image, drawable at any pixel size.
class MenuBarMark {
public:
    MenuBarMark() = delete;
    static StatusImage templateImage(double height);
};

} // namespace tolvin
