#pragma once

#include "Platform/AppInfo.h"

#include <map>
#include <vector>

namespace tolvin {

// The compiled-in application id and information table. Resources are looked up
// beside the installed program (../share/tolvin/<subdirectory>/), then in the
// source tree it was built from.
class QtAppInfo : public AppInfo {
public:
    QtAppInfo();

    std::optional<std::string> bundleIdentifier() const override;
    std::optional<std::string> infoValue(const std::string& key) const override;
    std::optional<std::string> resourcePath(const std::string& name, const std::string& extension,
                                            const std::string& subdirectory) const override;
    std::string processName() const override;
    int processIdentifier() const override;

    // The folders searched for resources, in order.
    const std::vector<std::string>& resourceRoots() const { return m_resourceRoots; }

private:
    std::map<std::string, std::string> m_info;
    std::vector<std::string> m_resourceRoots;
};

// The application id, also the stem of its desktop entry.
inline constexpr const char* kApplicationId = "org.tolvin.Tolvin";

} // namespace tolvin
