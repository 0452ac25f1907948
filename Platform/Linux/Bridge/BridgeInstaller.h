#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvin {

class Log;

// Registers the native-messaging host with the Chromium-family browsers of
// this user, allowing our extension only.
class BridgeInstaller {
public:
    // The manifest naming the host at hostPath.
    static std::string manifestText(const std::string& hostPath);
    // Writes <browserFolder>/NativeMessagingHosts/<host name>.json atomically
    // (unchanged files are left alone); browserFolder is a browser's
    // configuration folder or a --user-data-dir. False, and logged, on failure.
    static bool writeManifest(const std::string& browserFolder, const std::string& hostPath,
                              Log* log);
    // $XDG_CONFIG_HOME, else ~/.config.
    static std::string configFolder();
    // The configuration folders of Chromium, Google Chrome and Helium under
    // $XDG_CONFIG_HOME (~/.config) that exist.
    static std::vector<std::string> browserFolders();
    // The host beside the running program (installed), else in the build tree.
    static std::optional<std::string> hostPath();
    // Both of those that exist, in that order.
    static std::vector<std::string> hostPaths();
    // Registers the host with every browser of browserFolders(); a missing
    // host is logged.
    static void installForUser(Log* log);
};

} // namespace tolvin
