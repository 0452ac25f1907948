#include "FixedAppInfo.h"

#include <sys/stat.h>

namespace tolvin::testing {

std::optional<std::string> FixedAppInfo::infoValue(const std::string& key) const {
    if (auto it = info.find(key); it != info.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<std::string> FixedAppInfo::resourcePath(const std::string& resource,
                                                      const std::string& extension,
                                                      const std::string& subdirectory) const {
    if (resourceRoot.empty()) {
        return std::nullopt;
    }
    std::string path = resourceRoot + "/";
    if (!subdirectory.empty()) {
        path += subdirectory + "/";
    }
    path += resource;
    if (!extension.empty()) {
        path += "." + extension;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return path;
}

} // namespace tolvin::testing
