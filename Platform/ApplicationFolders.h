#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvin {

// The folders that list installed applications: "/Applications",
// "/System/Applications" and "<home>/Applications". Entries are file names
// such as "Safari.app".
class ApplicationFolders {
public:
    virtual ~ApplicationFolders() = default;
    // Top-level entry names, unsorted; nothing when the folder can't be listed.
    virtual std::optional<std::vector<std::string>>
    contentsOfDirectory(const std::string& path) const = 0;
    virtual bool fileExists(const std::string& path) const = 0;
    virtual std::string homeDirectoryForCurrentUser() const = 0;
};

} // namespace tolvin
