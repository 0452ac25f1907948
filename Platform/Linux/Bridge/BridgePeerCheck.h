#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

// Whether a process on the bridge socket is our native-messaging host started
// by the browser it names: its executable is one of our host programs and its
// parent is that browser. Any other process of the user could otherwise claim
// a running browser and answer for it.
class BridgePeerCheck {
public:
    explicit BridgePeerCheck(std::vector<std::string> hostPrograms);
    // The host programs this application registers (installed or built).
    static BridgePeerCheck forThisProgram();

    // Why the peer is refused, or nothing when it passes.
    std::optional<std::string> refusal(int peerPid, std::int64_t browserPid) const;

private:
    std::vector<std::string> m_hostPrograms;
};

} // namespace tolvin
