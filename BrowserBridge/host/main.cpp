// The native-messaging host: started by a Chromium-family browser for our
// extension, it relays between the extension and the Tolvin application.

#include "BrowserBridge/protocol/BridgeProtocol.h"
#include "HostLink.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string executableOf(pid_t pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    using namespace tolvin::bridge;
    if (argc < 2 || std::strcmp(argv[1], kExtensionOrigin) != 0) {
        std::fprintf(stderr, "tolvin-bridge-host: refusing to serve %s; only %s may start it\n",
                     argc < 2 ? "an unnamed caller" : argv[1], kExtensionOrigin);
        return 2;
    }
    const auto path = socketPath();
    if (!path) {
        std::fprintf(stderr, "tolvin-bridge-host: XDG_RUNTIME_DIR is not set\n");
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t browser = ::getppid();
    HostLink link(STDIN_FILENO, STDOUT_FILENO, *path, browser, executableOf(browser));
    return link.run();
}
