#include "BrowserScripts.h"

namespace tolvin {

namespace {
constexpr std::uint32_t typeChar = fourCharCode("TEXT");
constexpr std::uint32_t typeUTF8Text = fourCharCode("utf8");
} // namespace

const std::vector<Browser>& BrowserScripts::browsers() {
    static const std::vector<Browser> table = {
        {"com.apple.Safari", "current tab", false},
        {"com.google.Chrome", "active tab", true},
        {"company.thebrowser.Browser", "active tab", true},
        {"company.thebrowser.dia", "active tab", true},
        {"net.imput.helium", "active tab", true},
    };
    return table;
}

std::string BrowserScripts::tellLine(const Browser& browser) {
    return "tell application id \"" + browser.bundleId + "\"";
}

std::string BrowserScripts::readScriptText(const Browser& browser) {
    const std::string key = browser.tabsByID ? "id" : "index";
    const std::string& term = browser.activeTab;
    return tellLine(browser) + "\n" + "    if not running then return {}\n" +
           "    return {id of every window, " + key + " of " + term + " of every window, \u00AC\n" +
           "        URL of " + term + " of every window}\n" + "end tell";
}

std::string BrowserScripts::redirectScriptText(const Browser& browser,
                                               const std::vector<ActiveTab>& tabs) {
    std::string text = tellLine(browser) + "\n    ";
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += "set URL of " + tabs[i].specifier + " to \"about:blank\"";
    }
    text += "\nend tell";
    return text;
}

std::string BrowserScripts::tabSpecifier(const Browser& browser, const std::string& windowLiteral,
                                         const std::string& tabLiteral) {
    return (browser.tabsByID ? "tab id " : "tab ") + tabLiteral + " of window id " + windowLiteral;
}

std::optional<std::string> BrowserScripts::literal(const EventDescriptor& value) {
    switch (value.descriptorType()) {
    case typeChar:
    case typeUnicodeText:
    case typeUTF8Text: {
        const auto text = value.stringValue();
        if (!text) {
            return std::nullopt;
        }
        std::string out = "\"";
        for (char c : *text) {
            if (c == '\\' || c == '"') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
        return out;
    }
    case typeSInt32:
    case typeSInt16:
    case typeSInt64:
        return std::to_string(value.int32Value());
    default:
        return std::nullopt;
    }
}

std::vector<EventDescriptor> BrowserScripts::items(const EventDescriptor& descriptor) {
    std::vector<EventDescriptor> out;
    if (descriptor.descriptorType() != typeAEList) {
        return out;
    }
    const std::int64_t count = descriptor.numberOfItems();
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 1; i <= count; ++i) {
        if (auto item = descriptor.atIndex(i)) {
            out.push_back(std::move(*item));
        }
    }
    return out;
}

std::vector<ActiveTab> BrowserScripts::parseReply(const Browser& browser,
                                                  const EventDescriptor& reply) {
    const auto parts = items(reply);
    if (parts.size() != 3) {
        return {};
    }
    const auto windows = items(parts[0]);
    const auto tabs = items(parts[1]);
    const auto urls = items(parts[2]);
    if (windows.size() != tabs.size() || tabs.size() != urls.size()) {
        return {};
    }
    std::vector<ActiveTab> out;
    out.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto window = literal(windows[i]);
        const auto tab = literal(tabs[i]);
        auto url = urls[i].stringValue();
        if (!window || !tab || !url) {
            continue;
        }
        out.push_back({tabSpecifier(browser, *window, *tab), std::move(*url)});
    }
    return out;
}

} // namespace tolvin
