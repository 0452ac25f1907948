#pragma once

#include "Platform/Workspace.h"

namespace tolvin::testing {

// A running application known only by its process and bundle identifier.
class TestRunningApplication : public RunningApplication {
public:
    TestRunningApplication(int pid, std::string bundleId)
        : m_pid(pid), m_bundleId(std::move(bundleId)) {}
    ApplicationIdentity identity() const override { return {m_pid, 1}; }
    std::optional<std::string> localizedName() const override { return m_bundleId; }
    std::optional<std::string> bundleIdentifier() const override { return m_bundleId; }
    int processIdentifier() const override { return m_pid; }
    bool isHidden() const override { return false; }
    bool isActive() const override { return false; }
    bool isTerminated() const override { return false; }
    bool hide() override { return false; }
    bool unhide() override { return false; }

private:
    int m_pid;
    std::string m_bundleId;
};

} // namespace tolvin::testing
