#include "SyslogLog.h"

#include <cstdio>
#include <syslog.h>

namespace tolvin {

SyslogLog::SyslogLog() {
    ::openlog("tolvin", LOG_PID, LOG_USER);
}

SyslogLog::~SyslogLog() {
    ::closelog();
}

void SyslogLog::error(const std::string& category, const std::string& message) {
    const std::string line = std::string(kLogSubsystem) + " [" + category + "] " + message;
    std::lock_guard lock(m_mutex);
    // The text is data, never a format.
    ::syslog(LOG_ERR, "%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void SyslogLog::print(const std::string& line) {
    std::lock_guard lock(m_mutex);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace tolvin
