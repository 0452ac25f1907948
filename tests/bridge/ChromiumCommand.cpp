#include "ChromiumCommand.h"

#include <unistd.h>

namespace tolvin::testing {

std::string chromiumBinary() {
    for (const char* path : {"/usr/lib/chromium/chromium", "/usr/bin/chromium"}) {
        if (::access(path, X_OK) == 0) {
            return path;
        }
    }
    return {};
}

std::vector<std::string> chromiumTestArguments(const std::string& profile) {
    std::vector<std::string> args{
        "--user-data-dir=" + profile, "--no-first-run",        "--disable-background-networking",
        "--disable-component-update", "--disable-sync",        "--disable-gpu",
        "--no-default-browser-check", "--password-store=basic"};
    if (::geteuid() == 0) {
        args.push_back("--no-sandbox");
    }
    return args;
}

} // namespace tolvin::testing
