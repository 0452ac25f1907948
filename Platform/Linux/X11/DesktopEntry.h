#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin {

// One parsed desktop entry file: groups of keys, locale variants kept as
// written ("Name[de]"). Values are stored raw; the accessors unescape them.
class DesktopEntry {
public:
    static constexpr const char* kMainGroup = "Desktop Entry";

    // Nothing, with the reason in `error`, for a file that is not a well-formed
    // desktop entry (not UTF-8, a line that is neither a group nor a key, keys
    // outside a group, a first group other than "Desktop Entry", a repeated group).
    static std::optional<DesktopEntry> parse(std::string_view text, std::string* error = nullptr);

    bool hasGroup(const std::string& group) const { return m_groups.contains(group); }
    std::optional<std::string> rawValue(const std::string& key,
                                        const std::string& group = kMainGroup) const;
    std::optional<std::string> string(const std::string& key,
                                      const std::string& group = kMainGroup) const;
    // The best Name[locale] for a locale such as "de_DE.UTF-8@euro", else the plain key.
    std::optional<std::string> localeString(const std::string& key, std::string_view locale,
                                            const std::string& group = kMainGroup) const;
    bool boolean(const std::string& key, const std::string& group = kMainGroup) const;
    std::vector<std::string> stringList(const std::string& key,
                                        const std::string& group = kMainGroup) const;

    // The program of Exec (its first argument, unquoted), if any.
    std::optional<std::string> execProgram() const;
    // Whether OnlyShowIn/NotShowIn allow the entry on these desktops ($XDG_CURRENT_DESKTOP).
    bool isShownIn(const std::vector<std::string>& currentDesktops) const;

    static std::string unescape(std::string_view raw);
    // A list value split on unescaped ';', each item unescaped; an empty last item dropped.
    static std::vector<std::string> splitList(std::string_view raw);
    // Locale keys to try, most specific first: lang_COUNTRY@MOD, lang_COUNTRY, lang@MOD, lang.
    static std::vector<std::string> localeCandidates(std::string_view locale);
    // The messages locale of the environment: LC_ALL, LC_MESSAGES, then LANG.
    static std::string environmentLocale();
    // $XDG_CURRENT_DESKTOP split on ':'.
    static std::vector<std::string> environmentDesktops();

private:
    using Group = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Group, std::less<>> m_groups;
};

} // namespace tolvin
