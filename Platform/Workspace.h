#pragma once

#include "Observable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

// Identity of one running instance: a reused process id is a different application.
struct ApplicationIdentity {
    int pid = 0;
    std::uint64_t startTime = 0;
    friend bool operator==(const ApplicationIdentity&, const ApplicationIdentity&) = default;
};

struct ApplicationIdentityHash {
    std::size_t operator()(const ApplicationIdentity& id) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(id.pid) << 40) ^
                                          id.startTime);
    }
};

class RunningApplication {
public:
    virtual ~RunningApplication() = default;
    virtual ApplicationIdentity identity() const = 0;
    virtual std::optional<std::string> localizedName() const = 0;
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    virtual int processIdentifier() const = 0;
    virtual bool isHidden() const = 0;
    virtual bool isActive() const = 0;
    virtual bool isTerminated() const = 0;
    virtual bool hide() = 0;
    virtual bool unhide() = 0;
};

using RunningApplicationPtr = std::shared_ptr<RunningApplication>;

// Equality and hashing by identity, for sets of running applications.
struct RunningApplicationHash {
    std::size_t operator()(const RunningApplicationPtr& app) const noexcept {
        return app ? ApplicationIdentityHash()(app->identity()) : 0;
    }
};
struct RunningApplicationEqual {
    bool operator()(const RunningApplicationPtr& a, const RunningApplicationPtr& b) const {
        if (!a || !b) {
            return a == b;
        }
        return a->identity() == b->identity();
    }
};

// The desktop's running applications and their launch and activation announcements.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual std::vector<RunningApplicationPtr> runningApplications() const = 0;
    virtual RunningApplicationPtr frontmostApplication() const = 0;
    // The handler gets the application the announcement names, or null when it names none.
    [[nodiscard]] virtual Subscription
    observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) = 0;
    [[nodiscard]] virtual Subscription
    observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) = 0;
};

} // namespace tolvin
