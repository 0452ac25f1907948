#include "BrowserWindowIds.h"

#include <limits>

namespace tolvin {

std::int32_t BrowserWindowIds::scriptId(const ApplicationIdentity& browser, std::int32_t windowId) {
    const Key k = key(browser, windowId);
    if (const auto it = m_byWindow.find(k); it != m_byWindow.end()) {
        return it->second;
    }
    do {
        m_last = m_last == std::numeric_limits<std::int32_t>::max() ? 1 : m_last + 1;
    } while (m_byScriptId.contains(m_last));
    m_byWindow.emplace(k, m_last);
    m_byScriptId.emplace(m_last, Owner{browser, windowId});
    return m_last;
}

std::optional<BrowserWindowIds::Owner> BrowserWindowIds::owner(std::int32_t scriptId) const {
    const auto it = m_byScriptId.find(scriptId);
    if (it == m_byScriptId.end()) {
        return std::nullopt;
    }
    return it->second;
}

void BrowserWindowIds::keepOnly(const ApplicationIdentity& browser,
                                const std::set<std::int32_t>& current) {
    for (auto it = m_byScriptId.begin(); it != m_byScriptId.end();) {
        if (it->second.browser == browser && !current.contains(it->second.windowId)) {
            m_byWindow.erase(key(browser, it->second.windowId));
            it = m_byScriptId.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tolvin
