#pragma once

// Public surface used by the session manager and the app picker. The private
// members are the app blocker's own.

#include "Platform/Observable.h"
#include "Platform/Platform.h"
#include "Platform/RunLoop.h"
#include "Platform/Workspace.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace tolvin {

class AppBlockerService {
public:
    explicit AppBlockerService(Platform& platform);
    virtual ~AppBlockerService();
    AppBlockerService(const AppBlockerService&) = delete;
    AppBlockerService& operator=(const AppBlockerService&) = delete;

    void blockApp(const std::string& name);
    void unblockAll();
    std::vector<std::string> getInstalledApplications() const;

private:
    Platform& m_platform;
};

} // namespace tolvin
