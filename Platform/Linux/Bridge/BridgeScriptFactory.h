#pragma once

#include "Platform/AppleScript.h"

namespace tolvin {

class BrowserBridge;

// Makes the scripts that the website blocker sends to browsers; they travel
// through the browser bridge.
class BridgeScriptFactory : public AppleScriptFactory {
public:
    explicit BridgeScriptFactory(BrowserBridge& bridge) : m_bridge(&bridge) {}
    std::unique_ptr<AppleScript> create(const std::string& source) override;

private:
    BrowserBridge* m_bridge;
};

} // namespace tolvin
