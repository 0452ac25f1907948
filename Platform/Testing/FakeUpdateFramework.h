#pragma once

#include "Platform/UpdateFramework.h"

#include <string>
#include <vector>

namespace tolvin::testing {

// The update framework's flags in memory. The controller it makes shares the
// framework's state, so tests change the flags after start as the framework would.
class FakeUpdateFramework : public UpdateFramework {
public:
    struct State {
        bool canCheckForUpdates = false;
        bool automaticallyChecksForUpdates = false;
        int checkForUpdatesCalls = 0;
        int setAutomaticCalls = 0;
        Signal<bool> canCheckChanged;
    };

    std::unique_ptr<UpdateController> startController(const std::string& feedAddress) override;
    void setCanCheckForUpdates(bool value);

    std::shared_ptr<State> state = std::make_shared<State>();
    std::vector<std::string> startedFeeds;
};

} // namespace tolvin::testing
