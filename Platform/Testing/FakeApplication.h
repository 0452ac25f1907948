#pragma once

#include "Platform/Workspace.h"

#include <functional>
#include <optional>
#include <string>

namespace tolvin::testing {

// One scripted running application. Its identity is fixed at launch.
class FakeApplication : public RunningApplication {
    ApplicationIdentity m_identity;

public:
    FakeApplication(ApplicationIdentity identity, std::optional<std::string> name,
                    std::optional<std::string> bundleId)
        : m_identity(identity), name(std::move(name)), bundleId(std::move(bundleId)) {}

    ApplicationIdentity identity() const override { return m_identity; }
    std::optional<std::string> localizedName() const override { return name; }
    std::optional<std::string> bundleIdentifier() const override { return bundleId; }
    int processIdentifier() const override { return m_identity.pid; }
    bool isHidden() const override { return hidden; }
    bool isActive() const override { return active; }
    bool isTerminated() const override { return terminated; }
    bool hide() override {
        ++hideCount;
        if (onHide) {
            onHide();
        }
        if (hideFails) {
            return false;
        }
        hidden = true;
        return true;
    }
    bool unhide() override {
        ++unhideCount;
        hidden = false;
        return true;
    }

    std::optional<std::string> name;
    std::optional<std::string> bundleId;
    bool hidden = false;
    bool active = false;
    bool terminated = false;
    bool hideFails = false;
    int hideCount = 0;
    int unhideCount = 0;
    std::function<void()> onHide; // runs as hide() begins
};

} // namespace tolvin::testing
