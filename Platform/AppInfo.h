#pragma once

#include <optional>
#include <string>

namespace tolvin {

// The application's bundle and process information.
class AppInfo {
public:
    virtual ~AppInfo() = default;
    // Absent when started as a bare executable without an application id.
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    // Information keys such as "CFBundleShortVersionString" and the update feed key.
    virtual std::optional<std::string> infoValue(const std::string& key) const = 0;
    // Full path of a bundled resource file, when it exists.
    virtual std::optional<std::string> resourcePath(const std::string& name,
                                                    const std::string& extension,
                                                    const std::string& subdirectory) const = 0;
    virtual std::string processName() const = 0;
    virtual int processIdentifier() const = 0;
};

// Info key naming the update feed address.
inline constexpr const char* kUpdateFeedInfoKey = "SUFeedURL";
inline constexpr const char* kShortVersionInfoKey = "CFBundleShortVersionString";

} // namespace tolvin
