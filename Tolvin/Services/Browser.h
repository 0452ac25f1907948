#pragma once

#include <string>

namespace tolvin {

// One supported browser: how to address it and its front tabs.
struct Browser {
    std::string bundleId;
    // The browser's scripting term for the front tab of a window.
    std::string activeTab;
    // True: tabs are addressed by id; false: by index in their window.
    bool tabsByID = false;
};

} // namespace tolvin
