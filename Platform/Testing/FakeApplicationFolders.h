#pragma once

#include "Platform/ApplicationFolders.h"

#include <map>
#include <set>

namespace tolvin::testing {

// An in-memory folder tree: folders map to their entry names (in the order
// added); a folder not added can't be listed.
class FakeApplicationFolders : public ApplicationFolders {
public:
    std::string home = "/home/user";
    std::map<std::string, std::vector<std::string>> folders;

    void add(const std::string& folder, const std::string& entry) {
        folders[folder].push_back(entry);
    }

    std::optional<std::vector<std::string>>
    contentsOfDirectory(const std::string& path) const override;
    bool fileExists(const std::string& path) const override;
    std::string homeDirectoryForCurrentUser() const override { return home; }

    mutable std::vector<std::string> listed;
};

} // namespace tolvin::testing
