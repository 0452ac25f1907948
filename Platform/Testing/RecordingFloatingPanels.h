#pragma once

#include "Platform/FloatingPanels.h"

#include <vector>

namespace tolvin::testing {

// Records the windows asked to float.
class RecordingFloatingPanels : public FloatingPanels {
public:
    void floatOnAllDesktops(std::uint64_t window) override { floated.push_back(window); }
    std::vector<std::uint64_t> floated;
};

} // namespace tolvin::testing
