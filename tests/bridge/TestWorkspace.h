#pragma once

#include "TestRunningApplication.h"

#include <memory>
#include <vector>

namespace tolvin::testing {

// The running applications a test names.
class TestWorkspace : public Workspace {
public:
    void add(int pid, const std::string& bundleId) {
        apps.push_back(std::make_shared<TestRunningApplication>(pid, bundleId));
    }
    std::vector<RunningApplicationPtr> runningApplications() const override { return apps; }
    RunningApplicationPtr frontmostApplication() const override { return nullptr; }
    Subscription observeDidLaunchApplication(std::function<void(RunningApplicationPtr)>) override {
        return {};
    }
    Subscription
    observeDidActivateApplication(std::function<void(RunningApplicationPtr)>) override {
        return {};
    }

    std::vector<RunningApplicationPtr> apps;
};

} // namespace tolvin::testing
