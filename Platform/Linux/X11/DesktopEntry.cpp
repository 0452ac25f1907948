#include "DesktopEntry.h"

#include "Platform/Utf8.h"

#include <cstdlib>

namespace tolvin {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Letters, digits and "-" by the rules; installed files also carry "_", "." and
// even blanks in key names, and losing a whole application over that helps no one.
bool isKeyChar(char c) {
    return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && c != '[' && c != ']' && c != '=';
}

// "Name" or "Name[de_DE@euro]".
bool isValidKey(std::string_view key) {
    const auto bracket = key.find('[');
    const auto base = key.substr(0, bracket);
    if (base.empty()) {
        return false;
    }
    for (char c : base) {
        if (!isKeyChar(c)) {
            return false;
        }
    }
    if (bracket == std::string_view::npos) {
        return true;
    }
    const auto locale = key.substr(bracket + 1);
    if (locale.size() < 2 || locale.back() != ']') {
        return false;
    }
    for (char c : locale.substr(0, locale.size() - 1)) {
        if (c == '[' || c == ']' || c == ' ' || c == '=') {
            return false;
        }
    }
    return true;
}

bool isValidGroupName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '[' || c == ']') {
            return false;
        }
    }
    return true;
}

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<DesktopEntry> {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (!utf8::isValid(std::string(text))) {
        return fail("not valid UTF-8");
    }
    DesktopEntry entry;
    Group* current = nullptr;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const auto trimmed = trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        const auto where = " at line " + std::to_string(lineNumber);
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']') {
                return fail("unterminated group header" + where);
            }
            const auto name = trimmed.substr(1, trimmed.size() - 2);
            if (!isValidGroupName(name)) {
                return fail("invalid group name" + where);
            }
            if (entry.m_groups.empty() && name != kMainGroup) {
                return fail("the first group is not [Desktop Entry]");
            }
            auto [it, inserted] = entry.m_groups.try_emplace(std::string(name));
            if (!inserted) {
                return fail("repeated group" + where);
            }
            current = &it->second;
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals == std::string_view::npos) {
            return fail("a line that is neither a group nor a key" + where);
        }
        if (!current) {
            return fail("a key before the first group" + where);
        }
        const auto key = trim(trimmed.substr(0, equals));
        if (!isValidKey(key)) {
            return fail("invalid key" + where);
        }
        // Leading blanks of the value are insignificant; trailing ones are kept.
        auto value = line.substr(line.find('=') + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        (*current)[std::string(key)] = std::string(value);
    }
    if (entry.m_groups.empty()) {
        return fail("no [Desktop Entry] group");
    }
    return entry;
}

std::optional<std::string> DesktopEntry::rawValue(const std::string& key,
                                                  const std::string& group) const {
    const auto g = m_groups.find(group);
    if (g == m_groups.end()) {
        return std::nullopt;
    }
    const auto v = g->second.find(key);
    if (v == g->second.end()) {
        return std::nullopt;
    }
    return v->second;
}

std::optional<std::string> DesktopEntry::string(const std::string& key,
                                                const std::string& group) const {
    auto raw = rawValue(key, group);
    if (!raw) {
        return std::nullopt;
    }
    return unescape(*raw);
}

std::optional<std::string> DesktopEntry::localeString(const std::string& key,
                                                      std::string_view locale,
                                                      const std::string& group) const {
    for (const auto& candidate : localeCandidates(locale)) {
        if (auto value = string(key + "[" + candidate + "]", group)) {
            return value;
        }
    }
    return string(key, group);
}

bool DesktopEntry::boolean(const std::string& key, const std::string& group) const {
    const auto raw = rawValue(key, group);
    return raw && trim(*raw) == "true";
}

std::vector<std::string> DesktopEntry::stringList(const std::string& key,
                                                  const std::string& group) const {
    const auto raw = rawValue(key, group);
    return raw ? splitList(*raw) : std::vector<std::string>();
}

std::optional<std::string> DesktopEntry::execProgram() const {
    const auto exec = string("Exec");
    if (!exec) {
        return std::nullopt;
    }
    std::string program;
    std::size_t i = 0;
    while (i < exec->size() && ((*exec)[i] == ' ' || (*exec)[i] == '\t')) {
        ++i;
    }
    bool quoted = false;
    for (; i < exec->size(); ++i) {
        const char c = (*exec)[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec->size()) {
                program += (*exec)[++i];
            } else {
                program += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ' ' || c == '\t') {
            break;
        } else {
            program += c;
        }
    }
    if (program.empty()) {
        return std::nullopt;
    }
    return program;
}

bool DesktopEntry::isShownIn(const std::vector<std::string>& currentDesktops) const {
    const auto has = [&](const std::vector<std::string>& list) {
        for (const auto& desktop : currentDesktops) {
            for (const auto& item : list) {
                if (!desktop.empty() && item == desktop) {
                    return true;
                }
            }
        }
        return false;
    };
    if (rawValue("OnlyShowIn") && !has(stringList("OnlyShowIn"))) {
        return false;
    }
    return !has(stringList("NotShowIn"));
}

std::string DesktopEntry::unescape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        switch (const char c = raw[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // Unknown escapes (and "\;" outside lists) keep both characters.
            out += '\\';
            out += c;
        }
    }
    return out;
}

std::vector<std::string> DesktopEntry::splitList(std::string_view raw) {
    std::vector<std::string> items;
    std::string item;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            if (raw[i + 1] == ';') {
                item += ';';
            } else {
                item += unescape(raw.substr(i, 2));
            }
            ++i;
        } else if (c == ';') {
            items.push_back(std::move(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) {
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> DesktopEntry::localeCandidates(std::string_view locale) {
    // lang_COUNTRY.ENCODING@MODIFIER; the encoding never takes part in matching.
    std::string_view modifier;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
        locale = locale.substr(0, dot);
    }
    std::string_view lang = locale;
    std::string_view country;
    if (const auto underscore = locale.find('_'); underscore != std::string_view::npos) {
        lang = locale.substr(0, underscore);
        country = locale.substr(underscore + 1);
    }
    std::vector<std::string> out;
    if (lang.empty() || lang == "C" || lang == "POSIX") {
        return out;
    }
    const std::string l(lang);
    const std::string c = country.empty() ? "" : "_" + std::string(country);
    const std::string m = modifier.empty() ? "" : "@" + std::string(modifier);
    if (!c.empty() && !m.empty()) {
        out.push_back(l + c + m);
    }
    if (!c.empty()) {
        out.push_back(l + c);
    }
    if (!m.empty()) {
        out.push_back(l + m);
    }
    out.push_back(l);
    return out;
}

std::string DesktopEntry::environmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = env(name); !value.empty()) {
            return std::string(value);
        }
    }
    return {};
}

std::vector<std::string> DesktopEntry::environmentDesktops() {
    std::vector<std::string> out;
    std::string_view value = env("XDG_CURRENT_DESKTOP");
    while (!value.empty()) {
        const auto colon = value.find(':');
        if (const auto item = value.substr(0, colon); !item.empty()) {
            out.emplace_back(item);
        }
        value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    }
    return out;
}

} // namespace tolvin
