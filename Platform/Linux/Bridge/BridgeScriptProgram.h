#pragma once

#include "TabReference.h"

#include <string>
#include <vector>

namespace tolvin {

// A compiled script: the read of every window's front tab, or a redirect of
// named tabs to "about:blank", addressed to the browsers answering for bundleId.
struct BridgeScriptProgram {
    enum class Form { Read, Redirect };
    Form form = Form::Read;
    std::string bundleId;
    // Read: the tab values are ids (else positions in their window).
    bool tabsById = true;
    // Read: the front-tab term, "active tab" or "current tab".
    std::string tabTerm;
    // Redirect, in script order.
    std::vector<TabReference> tabs;
};

} // namespace tolvin
