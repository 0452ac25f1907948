#include "BridgePeerCheck.h"

#include "BridgeInstaller.h"
#include "BrowserBridge/protocol/BridgeProtocol.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvin {

namespace {

std::string procPath(int pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

std::optional<long> parentOf(int pid) {
    std::ifstream in(procPath(pid, "stat"));
    std::string line;
    std::getline(in, line);
    // The name in parentheses may itself hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2) {
        return std::nullopt;
    }
    return parent;
}

std::string executableName(int pid) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(procPath(pid, "exe").c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?");
}

} // namespace

BridgePeerCheck::BridgePeerCheck(std::vector<std::string> hostPrograms)
    : m_hostPrograms(std::move(hostPrograms)) {}

BridgePeerCheck BridgePeerCheck::forThisProgram() {
    return BridgePeerCheck(BridgeInstaller::hostPaths());
}

std::optional<std::string> BridgePeerCheck::refusal(int peerPid, std::int64_t browserPid) const {
    if (peerPid <= 0) {
        return "its process is unknown";
    }
    const std::string process = "process " + std::to_string(peerPid);
    // The file the process runs, compared by identity: paths may differ by links.
    struct stat running {};
    if (::stat(procPath(peerPid, "exe").c_str(), &running) != 0) {
        return process + " is gone";
    }
    bool ours = false;
    for (const std::string& program : m_hostPrograms) {
        struct stat host {};
        ours |= ::stat(program.c_str(), &host) == 0 && host.st_dev == running.st_dev &&
                host.st_ino == running.st_ino;
    }
    if (!ours) {
        return process + " runs " + executableName(peerPid) + ", not " + bridge::kHostExecutable;
    }
    const auto parent = parentOf(peerPid);
    if (!parent || *parent != browserPid) {
        return process + " was started by process " +
               (parent ? std::to_string(*parent) : std::string("?")) +
               ", not by the browser it names (process " + std::to_string(browserPid) + ")";
    }
    return std::nullopt;
}

} // namespace tolvin
