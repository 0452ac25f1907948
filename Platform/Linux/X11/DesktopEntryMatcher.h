#pragma once

#include "DesktopEntryCatalog.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin {

// Names a running application after its desktop entry: the entry whose
// StartupWMClass is the window's class, else whose desktop id is the class,
// else whose program is the process's executable.
class DesktopEntryMatcher {
public:
    struct Facts {
        std::optional<std::string> wmInstance;
        std::optional<std::string> wmClass;
        std::vector<std::string> executables; // file names: of /proc/<pid>/exe, of argv[0]
    };
    struct Naming {
        std::optional<std::string> localizedName;
        std::optional<std::string> bundleIdentifier;
        std::string desktopEntryPath; // empty without an entry
        std::string iconName;         // the entry's Icon
    };

    static Naming resolve(const std::vector<DesktopEntryCatalog::Item>& items, const Facts& facts,
                          std::string_view locale);

    // The browser table's identifier for a Chromium-family desktop id or class, if any.
    static std::optional<std::string> browserAlias(std::string_view name);
};

} // namespace tolvin
