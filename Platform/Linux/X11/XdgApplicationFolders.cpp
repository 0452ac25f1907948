#include "XdgApplicationFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tolvin {

namespace {

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool isShown(const DesktopEntry& entry, const std::vector<std::string>& desktops) {
    return entry.string("Type") == "Application" && !entry.boolean("NoDisplay") &&
           !entry.boolean("Hidden") && entry.isShownIn(desktops);
}

} // namespace

XdgApplicationFolders::XdgApplicationFolders(std::string distributionDataDirectory, Log* log)
    : m_distribution(withoutTrailingSlashes(std::move(distributionDataDirectory))), m_catalog(log) {
}

std::string XdgApplicationFolders::homeDirectoryForCurrentUser() const {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withoutTrailingSlashes(home);
    }
    if (const auto* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        return withoutTrailingSlashes(pw->pw_dir);
    }
    return "/";
}

std::optional<XdgApplicationFolders::Folder>
XdgApplicationFolders::folderOf(const std::string& path) const {
    const auto p = withoutTrailingSlashes(path);
    if (p == "/Applications") {
        return Folder::Applications;
    }
    if (p == "/System/Applications") {
        return Folder::System;
    }
    if (p == homeDirectoryForCurrentUser() + "/Applications") {
        return Folder::Home;
    }
    return std::nullopt;
}

std::optional<std::pair<XdgApplicationFolders::Folder, std::string>>
XdgApplicationFolders::splitPath(const std::string& path) const {
    // Names may hold "/" themselves, so try each folder as a prefix.
    for (const auto& [prefix, folder] :
         {std::pair{std::string("/Applications/"), Folder::Applications},
          {std::string("/System/Applications/"), Folder::System},
          {homeDirectoryForCurrentUser() + "/Applications/", Folder::Home}}) {
        if (path.size() > prefix.size() && path.starts_with(prefix)) {
            return std::pair{folder, path.substr(prefix.size())};
        }
    }
    return std::nullopt;
}

XdgApplicationFolders::Listing XdgApplicationFolders::listing(Folder folder) const {
    const auto home = DesktopEntryCatalog::dataHome();
    const auto folderOfData = [&](const std::string& dataDir) {
        if (home && dataDir == *home) {
            return Folder::Home;
        }
        return dataDir == m_distribution ? Folder::System : Folder::Applications;
    };
    Listing out;
    for (const auto& dataDir : DesktopEntryCatalog::dataDirectories()) {
        std::error_code ec;
        if (folderOfData(dataDir) == folder &&
            fs::is_directory(fs::path(dataDir) / "applications", ec)) {
            out.available = true;
        }
    }
    if (!out.available) {
        return out;
    }
    const auto locale = DesktopEntry::environmentLocale();
    const auto desktops = DesktopEntry::environmentDesktops();
    std::set<std::string> names;
    for (const auto& item : m_catalog.items()) {
        if (folderOfData(item.dataDirectory) != folder || !isShown(*item.entry, desktops)) {
            continue;
        }
        const auto name = item.entry->localeString("Name", locale);
        if (!name || name->empty()) {
            continue;
        }
        auto file = *name + ".app";
        if (names.insert(file).second) {
            out.entries.emplace_back(std::move(file), item.entry);
        }
    }
    return out;
}

std::optional<std::vector<std::string>>
XdgApplicationFolders::contentsOfDirectory(const std::string& path) const {
    if (const auto folder = folderOf(path)) {
        auto list = listing(*folder);
        if (!list.available) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        names.reserve(list.entries.size());
        for (auto& [name, entry] : list.entries) {
            names.push_back(std::move(name));
        }
        return names;
    }
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::shared_ptr<const DesktopEntry> XdgApplicationFolders::entryAt(const std::string& path) const {
    const auto split = splitPath(path);
    if (!split) {
        return nullptr;
    }
    for (const auto& [name, entry] : listing(split->first).entries) {
        if (name == split->second) {
            return entry;
        }
    }
    return nullptr;
}

std::optional<XdgApplicationFolders::Entries>
XdgApplicationFolders::entriesIn(const std::string& folderPath) const {
    const auto folder = folderOf(folderPath);
    if (!folder) {
        return std::nullopt;
    }
    auto list = listing(*folder);
    if (!list.available) {
        return std::nullopt;
    }
    return std::move(list.entries);
}

bool XdgApplicationFolders::fileExists(const std::string& path) const {
    if (const auto folder = folderOf(path)) {
        return listing(*folder).available;
    }
    if (splitPath(path)) {
        return entryAt(path) != nullptr;
    }
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace tolvin
