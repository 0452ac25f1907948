#pragma once

#include "DesktopEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

class Log;

// The desktop entries of the XDG data folders, one per desktop id: the first
// folder in precedence order ($XDG_DATA_HOME, then $XDG_DATA_DIRS) that holds
// a readable entry of that id wins. Reads the environment on every refresh,
// and parses again only the files that changed; broken files are logged once.
class DesktopEntryCatalog {
public:
    struct Item {
        std::string desktopId; // "org.example.App.desktop"
        std::string path;
        std::string dataDirectory; // the XDG data folder it came from, e.g. "/usr/share"
        std::shared_ptr<const DesktopEntry> entry;
    };

    // Broken files are logged to `log` (none: silently skipped).
    explicit DesktopEntryCatalog(Log* log = nullptr) : m_log(log) {}

    // The XDG data folders in precedence order, absolute and without repeats.
    static std::vector<std::string> dataDirectories();
    // $XDG_DATA_HOME, or ~/.local/share.
    static std::optional<std::string> dataHome();

    // The winning entries after a refresh, in precedence order of their folders.
    const std::vector<Item>& items();

private:
    struct Parsed {
        std::int64_t modified = 0;
        std::uintmax_t size = 0;
        std::shared_ptr<const DesktopEntry> entry;
        bool loaded = false;
    };
    const Parsed& load(const std::string& path, std::int64_t modified, std::uintmax_t size);

    Log* m_log;
    std::map<std::string, Parsed> m_files;
    std::vector<Item> m_items;
};

} // namespace tolvin
