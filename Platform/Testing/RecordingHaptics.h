#pragma once

#include "Platform/Haptics.h"

#include <utility>
#include <vector>

namespace tolvin::testing {

class RecordingHaptics : public Haptics {
public:
    std::vector<std::pair<HapticPattern, HapticPerformanceTime>> performed;
    void perform(HapticPattern pattern, HapticPerformanceTime time) override {
        performed.emplace_back(pattern, time);
    }
};

} // namespace tolvin::testing
