#pragma once

#include <string>

namespace tolvin {

// The system log (error level only) and standard output.
class Log {
public:
    virtual ~Log() = default;
    // One error-level line under the application's subsystem and a component's category.
    virtual void error(const std::string& category, const std::string& message) = 0;
    // One line on standard output (the notification-permission and delivery messages).
    virtual void print(const std::string& line) = 0;
};

// The fixed subsystem string of every log line.
inline constexpr const char* kLogSubsystem = "org.tolvin.Tolvin";

} // namespace tolvin
