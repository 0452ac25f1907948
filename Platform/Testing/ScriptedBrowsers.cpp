#include "ScriptedBrowsers.h"

#include <charconv>

namespace tolvin::testing {

struct ScriptedBrowsers::Model {
    std::map<std::string, Browser> browsers;
    std::vector<std::string> sources;
    int executions = 0;

    Browser& browser(const std::string& bundleId) {
        auto [it, inserted] = browsers.try_emplace(bundleId);
        if (inserted && bundleId == "com.apple.Safari") {
            it->second.activeTab = "current tab";
            it->second.tabsByID = false;
        }
        return it->second;
    }
};

namespace {

ScriptErrorDictionary syntaxError(const std::string& message) {
    return {{kScriptErrorNumber, std::int64_t{-2740}}, {kScriptErrorMessage, message}};
}

// A parsed script: which browser, and what it asks.
struct Parsed {
    std::string bundleId;
    bool isRead = false;
    struct Target {
        EventDescriptor window;
        EventDescriptor tab;
    };
    std::vector<Target> targets;
};

bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// An integer or a double-quoted text with \\ and \" escapes.
std::optional<EventDescriptor> consumeLiteral(std::string_view& text) {
    if (!text.empty() && text[0] == '"') {
        std::string value;
        std::size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\') {
                if (++i >= text.size()) {
                    return std::nullopt;
                }
            }
            value += text[i];
        }
        if (i >= text.size()) {
            return std::nullopt;
        }
        text.remove_prefix(i + 1);
        return EventDescriptor::text(std::move(value));
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    return EventDescriptor::int64(value);
}

bool sameValue(const EventDescriptor& a, const EventDescriptor& b) {
    const bool aText = a.descriptorType() == typeUnicodeText;
    const bool bText = b.descriptorType() == typeUnicodeText;
    if (aText || bText) {
        return aText && bText && a.stringValue() == b.stringValue();
    }
    return a.stringValue() && a.stringValue() == b.stringValue();
}

std::optional<Parsed> parse(std::string_view text, ScriptedBrowsers::Model& model) {
    Parsed parsed;
    if (!consume(text, "tell application id \"")) {
        return std::nullopt;
    }
    const std::size_t quote = text.find('"');
    if (quote == std::string_view::npos) {
        return std::nullopt;
    }
    parsed.bundleId = std::string(text.substr(0, quote));
    text.remove_prefix(quote + 1);
    if (!consume(text, "\n")) {
        return std::nullopt;
    }
    const ScriptedBrowsers::Browser& browser = model.browser(parsed.bundleId);
    const std::string key = browser.tabsByID ? "id" : "index";
    const std::string read = "    if not running then return {}\n"
                             "    return {id of every window, " +
                             key + " of " + browser.activeTab + " of every window, \u00AC\n" +
                             "        URL of " + browser.activeTab + " of every window}\n" +
                             "end tell";
    if (text == read) {
        parsed.isRead = true;
        return parsed;
    }
    // Redirect lines up to "end tell"; indentation is free, as in the language.
    while (true) {
        while (!text.empty() && text[0] == ' ') {
            text.remove_prefix(1);
        }
        if (text == "end tell") {
            return parsed.targets.empty() ? std::nullopt : std::optional(parsed);
        }
        if (!consume(text, browser.tabsByID ? "set URL of tab id " : "set URL of tab ")) {
            return std::nullopt;
        }
        auto tab = consumeLiteral(text);
        if (!tab || !consume(text, " of window id ")) {
            return std::nullopt;
        }
        auto window = consumeLiteral(text);
        if (!window || !consume(text, " to \"about:blank\"\n")) {
            return std::nullopt;
        }
        parsed.targets.push_back({std::move(*window), std::move(*tab)});
    }
}

class ScriptedScript : public AppleScript {
public:
    ScriptedScript(std::shared_ptr<ScriptedBrowsers::Model> model, std::string source)
        : m_model(std::move(model)), m_source(std::move(source)) {}

    const std::string& source() const override { return m_source; }
    bool isCompiled() const override { return m_parsed.has_value(); }

    bool compile(ScriptErrorDictionary* error) override {
        if (m_parsed) {
            return true;
        }
        auto parsed = parse(m_source, *m_model);
        if (parsed) {
            ScriptedBrowsers::Browser& browser = m_model->browser(parsed->bundleId);
            ++browser.compiles;
            if (parsed->isRead && browser.compileError) {
                if (error) {
                    *error = *browser.compileError;
                }
                return false;
            }
            m_parsed = std::move(parsed);
            return true;
        }
        if (error) {
            *error = syntaxError("Expected end of line but found unknown token.");
        }
        return false;
    }

    std::optional<EventDescriptor> execute(ScriptErrorDictionary* error) override {
        ++m_model->executions;
        if (!compile(error)) {
            return std::nullopt;
        }
        ScriptedBrowsers::Browser& browser = m_model->browser(m_parsed->bundleId);
        if (m_parsed->isRead) {
            ++browser.reads;
            if (browser.readError) {
                if (error) {
                    *error = *browser.readError;
                }
                return std::nullopt;
            }
            if (browser.reply) {
                return browser.reply;
            }
            if (!browser.running) {
                return EventDescriptor::list();
            }
            std::vector<EventDescriptor> ids;
            std::vector<EventDescriptor> tabs;
            std::vector<EventDescriptor> urls;
            for (const auto& window : browser.windows) {
                ids.push_back(window.id);
                tabs.push_back(browser.tabsByID ? window.tabId
                                                : EventDescriptor::int32(window.tabIndex));
                urls.push_back(window.url ? EventDescriptor::text(*window.url)
                                          : EventDescriptor::missingValue());
            }
            return EventDescriptor::list({EventDescriptor::list(std::move(ids)),
                                          EventDescriptor::list(std::move(tabs)),
                                          EventDescriptor::list(std::move(urls))});
        }
        ++browser.redirects;
        browser.redirectSources.push_back(m_source);
        if (browser.redirectError) {
            if (error) {
                *error = *browser.redirectError;
            }
            return std::nullopt;
        }
        for (const auto& target : m_parsed->targets) {
            ScriptedBrowsers::Window* found = nullptr;
            for (auto& window : browser.windows) {
                const bool tabMatches = browser.tabsByID
                                            ? sameValue(window.tabId, target.tab)
                                            : target.tab.int32Value() == window.tabIndex;
                if (sameValue(window.id, target.window) && tabMatches) {
                    found = &window;
                }
            }
            if (!found) {
                if (error) {
                    *error = {{kScriptErrorNumber, std::int64_t{-1728}},
                              {kScriptErrorMessage, "Can't get tab."}};
                }
                return std::nullopt;
            }
            found->url = "about:blank";
        }
        return EventDescriptor::text("about:blank");
    }

private:
    std::shared_ptr<ScriptedBrowsers::Model> m_model;
    std::string m_source;
    std::optional<Parsed> m_parsed;
};

} // namespace

ScriptedBrowsers::ScriptedBrowsers() : m_model(std::make_shared<Model>()) {}

ScriptedBrowsers::Browser& ScriptedBrowsers::browser(const std::string& bundleId) {
    return m_model->browser(bundleId);
}

ScriptedBrowsers::Window& ScriptedBrowsers::addWindow(const std::string& bundleId,
                                                      std::int32_t windowId, std::int32_t tabId,
                                                      std::optional<std::string> url) {
    Browser& b = browser(bundleId);
    Window window;
    window.id = EventDescriptor::int32(windowId);
    window.tabId = EventDescriptor::int32(tabId);
    window.tabIndex = tabId;
    window.url = std::move(url);
    b.windows.push_back(std::move(window));
    return b.windows.back();
}

std::unique_ptr<AppleScript> ScriptedBrowsers::create(const std::string& source) {
    m_model->sources.push_back(source);
    std::string_view text = source;
    if (consume(text, "tell application id \"")) {
        const std::size_t quote = text.find('"');
        if (quote != std::string_view::npos) {
            Browser& b = browser(std::string(text.substr(0, quote)));
            ++b.creates;
            if (b.createFails) {
                return nullptr;
            }
        }
    }
    return std::make_unique<ScriptedScript>(m_model, source);
}

const std::vector<std::string>& ScriptedBrowsers::sources() const {
    return m_model->sources;
}

int ScriptedBrowsers::totalExecutions() const {
    return m_model->executions;
}

} // namespace tolvin::testing
