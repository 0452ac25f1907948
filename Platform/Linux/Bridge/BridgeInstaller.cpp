#include "BridgeInstaller.h"

#include "BrowserBridge/protocol/BridgeProtocol.h"
#include "Platform/Linux/Core/AtomicFile.h"
#include "Platform/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tolvin {

namespace {

constexpr const char* kLogCategory = "BrowserBridge";

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isExecutable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

std::string BridgeInstaller::configFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

std::string BridgeInstaller::manifestText(const std::string& hostPath) {
    const nlohmann::ordered_json manifest = {
        {"name", bridge::kHostName},
        {"description", bridge::kHostDescription},
        {"path", hostPath},
        {"type", "stdio"},
        {"allowed_origins", {bridge::kExtensionOrigin}},
    };
    return manifest.dump(2) + "\n";
}

bool BridgeInstaller::writeManifest(const std::string& browserFolder, const std::string& hostPath,
                                    Log* log) {
    const std::string folder = browserFolder + "/NativeMessagingHosts";
    const std::string path = folder + "/" + bridge::kHostName + ".json";
    const std::string text = manifestText(hostPath);
    try {
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(), folder);
        }
        if (contentsOf(path) == text) {
            return true;
        }
        AtomicFile::write(path, text, 0644);
        return true;
    } catch (const std::exception& e) {
        if (log) {
            log->error(kLogCategory, "Registering the browser bridge in " + browserFolder +
                                         " failed: " + e.what());
        }
        return false;
    }
}

std::vector<std::string> BridgeInstaller::browserFolders() {
    const std::string config = configFolder();
    std::vector<std::string> found;
    for (const char* name : {"chromium", "google-chrome", "net.imput.helium"}) {
        const std::string folder = config + "/" + name;
        if (isFolder(folder)) {
            found.push_back(folder);
        }
    }
    return found;
}

std::vector<std::string> BridgeInstaller::hostPaths() {
    std::vector<std::string> found;
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string beside(self, static_cast<std::size_t>(n));
        beside = beside.substr(0, beside.rfind('/') + 1) + bridge::kHostExecutable;
        if (isExecutable(beside)) {
            found.push_back(beside);
        }
    }
    if (isExecutable(TOLVIN_BRIDGE_HOST_BUILD_PATH) &&
        (found.empty() || found.front() != TOLVIN_BRIDGE_HOST_BUILD_PATH)) {
        found.emplace_back(TOLVIN_BRIDGE_HOST_BUILD_PATH);
    }
    return found;
}

std::optional<std::string> BridgeInstaller::hostPath() {
    auto paths = hostPaths();
    if (paths.empty()) {
        return std::nullopt;
    }
    return std::move(paths.front());
}

void BridgeInstaller::installForUser(Log* log) {
    const auto folders = browserFolders();
    if (folders.empty()) {
        return;
    }
    const auto host = hostPath();
    if (!host) {
        if (log) {
            log->error(kLogCategory, std::string("Registering the browser bridge failed: ") +
                                         bridge::kHostExecutable + " was not found");
        }
        return;
    }
    for (const std::string& folder : folders) {
        writeManifest(folder, *host, log);
    }
}

} // namespace tolvin
