#include "BridgeScriptFactory.h"

#include "BridgeScript.h"

namespace tolvin {

std::unique_ptr<AppleScript> BridgeScriptFactory::create(const std::string& source) {
    return std::make_unique<BridgeScript>(source, *m_bridge);
}

} // namespace tolvin
