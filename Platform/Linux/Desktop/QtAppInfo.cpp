#include "QtAppInfo.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tolvin {

namespace {

std::string programFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return program.parent_path().string();
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QtAppInfo::QtAppInfo() {
    m_info[kShortVersionInfoKey] = TOLVIN_VERSION;
    const std::string feed = TOLVIN_UPDATE_FEED;
    if (!feed.empty()) {
        m_info[kUpdateFeedInfoKey] = feed;
    }
    if (const auto folder = programFolder(); !folder.empty()) {
        m_resourceRoots.push_back(folder + "/../share/tolvin");
    }
    m_resourceRoots.push_back(std::string(TOLVIN_SOURCE_DIR) + "/Tolvin/Resources");
}

std::optional<std::string> QtAppInfo::bundleIdentifier() const {
    return std::string(kApplicationId);
}

std::optional<std::string> QtAppInfo::infoValue(const std::string& key) const {
    if (const auto found = m_info.find(key); found != m_info.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::string> QtAppInfo::resourcePath(const std::string& name,
                                                   const std::string& extension,
                                                   const std::string& subdirectory) const {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string relative = subdirectory.empty() ? name : subdirectory + "/" + name;
    if (!extension.empty()) {
        relative += "." + extension;
    }
    for (const auto& root : m_resourceRoots) {
        const std::string path = root + "/" + relative;
        if (isRegularFile(path)) {
            return std::filesystem::path(path).lexically_normal().string();
        }
    }
    return std::nullopt;
}

std::string QtAppInfo::processName() const {
    return program_invocation_short_name;
}

int QtAppInfo::processIdentifier() const {
    return static_cast<int>(::getpid());
}

} // namespace tolvin
