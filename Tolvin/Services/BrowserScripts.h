#pragma once

// The texts sent to the browsers and the reading of their replies. The texts
// are a wire format: the script interpreter accepts exactly these forms.

#include "ActiveTab.h"
#include "Browser.h"
#include "Platform/EventDescriptor.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvin {

class BrowserScripts {
public:
    // The supported browsers, always walked in this order.
    static const std::vector<Browser>& browsers();

    // tell application id "<bundle id>"
    static std::string tellLine(const Browser& browser);
    // Five lines joined by line feeds, no final line feed:
    //   tell application id "<bundle id>"
    //       if not running then return {}
    //       return {id of every window, <key> of <term> of every window, ¬
    //           URL of <term> of every window}
    //   end tell
    // with key "id" (tabs by id) or "index", and term the browser's activeTab.
    static std::string readScriptText(const Browser& browser);
    // The tell line, a line feed, four blanks, one "set URL of <specifier> to
    // "about:blank"" line per tab joined by single line feeds (only the first
    // indented), a line feed and "end tell".
    static std::string redirectScriptText(const Browser& browser,
                                          const std::vector<ActiveTab>& tabs);

    // "tab id <tab> of window id <window>" or "tab <tab> of window id <window>".
    static std::string tabSpecifier(const Browser& browser, const std::string& windowLiteral,
                                    const std::string& tabLiteral);
    // A text as a quoted literal with backslashes and quotes escaped, an
    // integer in decimal (its 32-bit value); nothing for other values.
    static std::optional<std::string> literal(const EventDescriptor& value);
    // The elements of a list, in order; empty for anything else.
    static std::vector<EventDescriptor> items(const EventDescriptor& descriptor);
    // The tabs of a read reply: three lists of equal length, else no tabs.
    static std::vector<ActiveTab> parseReply(const Browser& browser, const EventDescriptor& reply);
};

} // namespace tolvin
