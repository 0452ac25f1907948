#pragma once

#include "Platform/Log.h"

#include <mutex>

namespace tolvin {

// Errors go to syslog (the journal) at error priority and to standard error as
// "<subsystem> [<category>] message"; print() writes standard output.
class SyslogLog : public Log {
public:
    SyslogLog();
    ~SyslogLog() override;
    SyslogLog(const SyslogLog&) = delete;
    SyslogLog& operator=(const SyslogLog&) = delete;

    void error(const std::string& category, const std::string& message) override;
    void print(const std::string& line) override;

private:
    std::mutex m_mutex; // print() may come from a completion handler's thread
};

} // namespace tolvin
