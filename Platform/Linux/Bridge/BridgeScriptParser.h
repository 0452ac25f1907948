#pragma once

#include "BridgeScriptProgram.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvin {

// Accepts exactly the two script texts the website blocker builds, blanks,
// line feeds and the continuation sign included; anything else is refused
// with a message saying what was expected.
class BridgeScriptParser {
public:
    static std::optional<BridgeScriptProgram> parse(std::string_view source, std::string* error);
};

} // namespace tolvin
