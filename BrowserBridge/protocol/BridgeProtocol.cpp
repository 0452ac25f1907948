#include "BridgeProtocol.h"

#include <cstdlib>

namespace tolvin::bridge {

std::optional<std::string> socketFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') {
        return std::nullopt;
    }
    std::string folder = runtime;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/tolvin";
}

std::optional<std::string> socketPath() {
    auto folder = socketFolder();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + "/bridge.sock";
}

} // namespace tolvin::bridge
