#pragma once

#include "Platform/Workspace.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace tolvin {

// Window ids are only unique within one browser instance; scripts see ids
// unique across all instances, and a redirect finds its instance again.
class BrowserWindowIds {
public:
    struct Owner {
        ApplicationIdentity browser;
        std::int32_t windowId = 0;
    };

    std::int32_t scriptId(const ApplicationIdentity& browser, std::int32_t windowId);
    std::optional<Owner> owner(std::int32_t scriptId) const;
    // Forgets the browser's windows that are not among `current`.
    void keepOnly(const ApplicationIdentity& browser, const std::set<std::int32_t>& current);

private:
    using Key = std::pair<std::pair<int, std::uint64_t>, std::int32_t>;
    static Key key(const ApplicationIdentity& browser, std::int32_t windowId) {
        return {{browser.pid, browser.startTime}, windowId};
    }

    std::map<Key, std::int32_t> m_byWindow;
    std::map<std::int32_t, Owner> m_byScriptId;
    std::int32_t m_last = 0;
};

} // namespace tolvin
