#pragma once

#include "BridgeScriptProgram.h"
#include "Platform/AppleScript.h"

#include <optional>
#include <string>

namespace tolvin {

class BrowserBridge;

// A script of one of the two forms the website blocker sends, run against the
// connected browsers.
class BridgeScript : public AppleScript {
public:
    // Syntax errors, as the scripting system numbers them.
    static constexpr std::int64_t kSyntaxError = -2741;

    BridgeScript(std::string source, BrowserBridge& bridge);

    const std::string& source() const override { return m_source; }
    bool isCompiled() const override { return m_program.has_value(); }
    bool compile(ScriptErrorDictionary* error) override;
    std::optional<EventDescriptor> execute(ScriptErrorDictionary* error) override;

private:
    std::string m_source;
    BrowserBridge* m_bridge;
    std::optional<BridgeScriptProgram> m_program;
};

} // namespace tolvin
