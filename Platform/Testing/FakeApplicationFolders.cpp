#include "FakeApplicationFolders.h"

#include <algorithm>

namespace tolvin::testing {

std::optional<std::vector<std::string>>
FakeApplicationFolders::contentsOfDirectory(const std::string& path) const {
    listed.push_back(path);
    const auto it = folders.find(path);
    if (it == folders.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool FakeApplicationFolders::fileExists(const std::string& path) const {
    if (folders.contains(path)) {
        return true;
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return false;
    }
    const auto it = folders.find(path.substr(0, slash));
    return it != folders.end() && std::find(it->second.begin(), it->second.end(),
                                            path.substr(slash + 1)) != it->second.end();
}

} // namespace tolvin::testing
