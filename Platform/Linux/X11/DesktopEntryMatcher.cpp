#include "DesktopEntryMatcher.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tolvin {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string withoutSuffix(std::string_view id) {
    constexpr std::string_view suffix = ".desktop";
    if (id.ends_with(suffix)) {
        id.remove_suffix(suffix.size());
    }
    return std::string(id);
}

bool usable(const DesktopEntryCatalog::Item& item) {
    // Hidden means deleted; NoDisplay entries still name their application.
    return item.entry->string("Type") == "Application" && !item.entry->boolean("Hidden");
}

} // namespace

std::optional<std::string> DesktopEntryMatcher::browserAlias(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> aliases{{
        {"chromium", "com.google.Chrome"},
        {"org.chromium.Chromium", "com.google.Chrome"},
        {"google-chrome", "com.google.Chrome"},
        {"com.google.Chrome", "com.google.Chrome"},
        {"helium", "net.imput.helium"},
        {"net.imput.helium", "net.imput.helium"},
    }};
    for (const auto& [alias, identifier] : aliases) {
        if (equalsIgnoringCase(alias, name)) {
            return std::string(identifier);
        }
    }
    return std::nullopt;
}

DesktopEntryMatcher::Naming
DesktopEntryMatcher::resolve(const std::vector<DesktopEntryCatalog::Item>& items,
                             const Facts& facts, std::string_view locale) {
    std::vector<std::string> classes;
    for (const auto& c : {facts.wmClass, facts.wmInstance}) {
        if (c && !c->empty()) {
            classes.push_back(*c);
        }
    }
    const DesktopEntryCatalog::Item* match = nullptr;
    auto findFirst = [&](auto&& predicate) {
        for (const auto& item : items) {
            if (usable(item) && predicate(item)) {
                match = &item;
                return;
            }
        }
    };
    for (const auto& c : classes) {
        if (!match) {
            findFirst([&](const auto& item) { return item.entry->string("StartupWMClass") == c; });
        }
    }
    for (const auto& c : classes) {
        if (!match) {
            findFirst([&](const auto& item) {
                return equalsIgnoringCase(withoutSuffix(item.desktopId), c);
            });
        }
    }
    for (const auto& exe : facts.executables) {
        if (!match && !exe.empty()) {
            findFirst([&](const auto& item) {
                const auto program = item.entry->execProgram();
                const auto tryExec = item.entry->string("TryExec");
                return (program && baseName(*program) == exe) ||
                       (tryExec && baseName(*tryExec) == exe);
            });
        }
    }

    Naming naming;
    if (match) {
        const auto id = withoutSuffix(match->desktopId);
        naming.localizedName = match->entry->localeString("Name", locale);
        naming.bundleIdentifier = browserAlias(id).value_or(id);
        naming.desktopEntryPath = match->path;
        naming.iconName = match->entry->localeString("Icon", locale).value_or("");
        return naming;
    }
    naming.localizedName = facts.wmClass;
    for (const auto& c : classes) {
        if (auto alias = browserAlias(c)) {
            naming.bundleIdentifier = std::move(alias);
            break;
        }
    }
    return naming;
}

} // namespace tolvin
