#pragma once

#include "Platform/AppInfo.h"

#include <map>

namespace tolvin::testing {

// Fixed bundle values; set bundleId to nothing for a bare executable.
class FixedAppInfo : public AppInfo {
public:
    std::optional<std::string> bundleId = std::string("org.tolvin.Tolvin");
    std::map<std::string, std::string> info{{kShortVersionInfoKey, "1.0"}};
    std::string resourceRoot; // resources are looked up as <root>/<subdir>/<name>.<ext>
    std::string name = "Tolvin";
    int pid = 4242;

    std::optional<std::string> bundleIdentifier() const override { return bundleId; }
    std::optional<std::string> infoValue(const std::string& key) const override;
    std::optional<std::string> resourcePath(const std::string& name, const std::string& extension,
                                            const std::string& subdirectory) const override;
    std::string processName() const override { return name; }
    int processIdentifier() const override { return pid; }
};

} // namespace tolvin::testing
