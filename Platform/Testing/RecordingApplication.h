#pragma once

#include "Platform/Application.h"

#include <vector>

namespace tolvin::testing {

class RecordingApplication : public Application {
public:
    void activate(bool ignoringOtherApps) override { activations.push_back(ignoringOtherApps); }
    std::vector<bool> activations;
};

} // namespace tolvin::testing
