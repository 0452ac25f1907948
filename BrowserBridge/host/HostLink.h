#pragma once

#include "BrowserBridge/protocol/FrameDecoder.h"

#include <string>

namespace tolvin::bridge {

// The host's whole job: waits for the application's socket while the browser
// keeps its input open, then relays checked messages both ways until either
// side closes.
class HostLink {
public:
    HostLink(int browserIn, int browserOut, std::string socketPath, long browserPid,
             std::string browserExecutable);
    // The exit status: 0 when a side closed normally.
    int run();

private:
    enum class Step { Continue, Done, Failed };

    bool connectToApplication();
    Step readBrowser();
    Step readApplication();
    bool writeAll(int fd, const std::string& bytes);

    int m_in;
    int m_out;
    int m_socket = -1;
    std::string m_socketPath;
    long m_browserPid;
    std::string m_browserExecutable;
    FrameDecoder m_fromBrowser{ByteOrder::Native};
    FrameDecoder m_fromApplication{ByteOrder::Network};
};

} // namespace tolvin::bridge
