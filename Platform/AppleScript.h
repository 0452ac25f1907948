#pragma once

#include "EventDescriptor.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tolvin {

// The error dictionary a script reports: keys such as
// "NSAppleScriptErrorMessage" (text) and "NSAppleScriptErrorNumber" (integer).
using ScriptErrorValue = std::variant<std::string, std::int64_t>;
using ScriptErrorDictionary = std::map<std::string, ScriptErrorValue>;

inline constexpr const char* kScriptErrorMessage = "NSAppleScriptErrorMessage";
inline constexpr const char* kScriptErrorNumber = "NSAppleScriptErrorNumber";
inline constexpr const char* kScriptErrorBriefMessage = "NSAppleScriptErrorBriefMessage";
inline constexpr const char* kScriptErrorAppName = "NSAppleScriptErrorAppName";

// The dictionary as the log shows it: {key = value; ...}, texts quoted.
std::string describe(const ScriptErrorDictionary& dictionary);

// One script object. compile() may be skipped: execute() compiles first.
class AppleScript {
public:
    virtual ~AppleScript() = default;
    virtual const std::string& source() const = 0;
    virtual bool isCompiled() const = 0;
    // False on failure, with *error filled when error is given.
    virtual bool compile(ScriptErrorDictionary* error) = 0;
    // The result, or nothing on failure with *error filled.
    virtual std::optional<EventDescriptor> execute(ScriptErrorDictionary* error) = 0;
};

// Makes script objects from source texts; null when the text can't make one.
class AppleScriptFactory {
public:
    virtual ~AppleScriptFactory() = default;
    virtual std::unique_ptr<AppleScript> create(const std::string& source) = 0;
};

} // namespace tolvin
