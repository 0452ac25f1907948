#pragma once

#include "Platform/Haptics.h"

namespace tolvin {

// Linux has no trackpad haptics to drive.
class NullHaptics : public Haptics {
public:
    void perform(HapticPattern, HapticPerformanceTime) override {}
};

} // namespace tolvin
