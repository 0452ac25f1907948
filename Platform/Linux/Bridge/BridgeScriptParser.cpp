#include "BridgeScriptParser.h"

#include <charconv>
#include <limits>

namespace tolvin {

namespace {

constexpr std::string_view kContinuation = "\xC2\xAC"; // ¬

class Reader {
public:
    explicit Reader(std::string_view source) : m_source(source) {}

    bool atEnd() const { return m_pos == m_source.size(); }
    bool next(std::string_view text) const { return m_source.substr(m_pos).starts_with(text); }
    const std::string& error() const { return m_error; }

    bool expect(std::string_view text) {
        if (next(text)) {
            m_pos += text.size();
            return true;
        }
        return fail(text);
    }

    bool expectEnd() {
        if (atEnd()) {
            return true;
        }
        return fail("end of script");
    }

    // One of several words; the one found goes to *found.
    bool expectOneOf(std::initializer_list<std::string_view> words, std::string_view* found) {
        for (std::string_view word : words) {
            if (next(word)) {
                m_pos += word.size();
                *found = word;
                return true;
            }
        }
        return fail(*words.begin());
    }

    // A double-quoted text in which only \\ and \" are escapes.
    bool text(std::string* out) {
        if (!expect("\"")) {
            return false;
        }
        out->clear();
        while (!atEnd()) {
            const char c = m_source[m_pos++];
            if (c == '"') {
                return true;
            }
            if (c == '\\') {
                if (atEnd() || (m_source[m_pos] != '\\' && m_source[m_pos] != '"')) {
                    return fail("\\\\\" or \"\\\"", true);
                }
                out->push_back(m_source[m_pos++]);
                continue;
            }
            out->push_back(c);
        }
        return fail("\"");
    }

    bool value(TabReference::Value* out) {
        if (next("\"")) {
            std::string t;
            if (!text(&t)) {
                return false;
            }
            *out = std::move(t);
            return true;
        }
        std::size_t end = m_pos;
        if (end < m_source.size() && m_source[end] == '-') {
            ++end;
        }
        const std::size_t digits = end;
        while (end < m_source.size() && m_source[end] >= '0' && m_source[end] <= '9') {
            ++end;
        }
        if (end == digits) {
            return fail("a number or a text");
        }
        std::int64_t number = 0;
        const auto [ptr, ec] =
            std::from_chars(m_source.data() + m_pos, m_source.data() + end, number);
        if (ec != std::errc() || ptr != m_source.data() + end ||
            number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            m_error = "The number " + std::string(m_source.substr(m_pos, end - m_pos)) +
                      " is out of range.";
            return false;
        }
        m_pos = end;
        *out = static_cast<std::int32_t>(number);
        return true;
    }

private:
    bool fail(std::string_view expected, bool raw = false) {
        std::string found;
        if (atEnd()) {
            found = "end of script";
        } else {
            std::string_view rest = m_source.substr(m_pos, 24);
            rest = rest.substr(0, rest.find('\n'));
            found =
                rest.empty() ? "line feed" : "\xE2\x80\x9C" + std::string(rest) + "\xE2\x80\x9D";
        }
        const std::string wanted =
            raw || expected == "end of script" || expected == "a number or a text"
                ? std::string(expected)
                : "\xE2\x80\x9C" + std::string(expected) + "\xE2\x80\x9D";
        m_error = "Expected " + wanted + " but found " + found + ".";
        return false;
    }

    std::string_view m_source;
    std::size_t m_pos = 0;
    std::string m_error;
};

bool readForm(Reader& r, BridgeScriptProgram& program) {
    std::string_view key;
    std::string_view term;
    if (!r.expect("\n    if not running then return {}\n    return {id of every window, ") ||
        !r.expectOneOf({"id", "index"}, &key) || !r.expect(" of ") ||
        !r.expectOneOf({"active tab", "current tab"}, &term) || !r.expect(" of every window, ") ||
        !r.expect(kContinuation) || !r.expect("\n        URL of ") || !r.expect(term) ||
        !r.expect(" of every window}") || !r.expect("\nend tell") || !r.expectEnd()) {
        return false;
    }
    program.form = BridgeScriptProgram::Form::Read;
    program.tabsById = key == "id";
    program.tabTerm = std::string(term);
    return true;
}

bool redirectForm(Reader& r, BridgeScriptProgram& program) {
    program.form = BridgeScriptProgram::Form::Redirect;
    if (!r.expect("\n    ")) {
        return false;
    }
    for (;;) {
        TabReference tab;
        if (!r.expect("set URL of tab ")) {
            return false;
        }
        if (r.next("id ")) {
            r.expect("id ");
        } else {
            tab.byId = false;
        }
        if (!r.value(&tab.tab) || !r.expect(" of window id ") || !r.value(&tab.window) ||
            !r.expect(" to \"about:blank\"")) {
            return false;
        }
        program.tabs.push_back(std::move(tab));
        if (r.next("\nend tell")) {
            r.expect("\nend tell");
            return r.expectEnd();
        }
        if (!r.expect("\n")) {
            return false;
        }
    }
}

} // namespace

std::optional<BridgeScriptProgram> BridgeScriptParser::parse(std::string_view source,
                                                             std::string* error) {
    Reader r(source);
    BridgeScriptProgram program;
    bool ok = r.expect("tell application id ") && r.text(&program.bundleId);
    if (ok) {
        ok = r.next("\n    if not running") ? readForm(r, program) : redirectForm(r, program);
    }
    if (!ok) {
        if (error) {
            *error = r.error();
        }
        return std::nullopt;
    }
    return program;
}

} // namespace tolvin
