#include "DesktopEntryCatalog.h"

#include "Platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace tolvin {

namespace {

constexpr std::uintmax_t kMaxEntrySize = 1 << 20;

std::vector<std::string> splitPaths(const char* value) {
    std::vector<std::string> out;
    std::string_view rest = value ? value : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        auto item = std::string(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        while (item.size() > 1 && item.back() == '/') {
            item.pop_back();
        }
        // Relative paths are invalid in these variables and are ignored.
        if (!item.empty() && item.front() == '/') {
            out.push_back(std::move(item));
        }
    }
    return out;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

} // namespace

std::optional<std::string> DesktopEntryCatalog::dataHome() {
    auto home = splitPaths(std::getenv("XDG_DATA_HOME"));
    if (home.empty() && !homeDirectory().empty()) {
        home.push_back(homeDirectory() + "/.local/share");
    }
    if (home.empty()) {
        return std::nullopt;
    }
    return home.front();
}

std::vector<std::string> DesktopEntryCatalog::dataDirectories() {
    std::vector<std::string> out;
    if (auto home = dataHome()) {
        out.push_back(std::move(*home));
    }
    auto dirs = splitPaths(std::getenv("XDG_DATA_DIRS"));
    if (dirs.empty()) {
        dirs = {"/usr/local/share", "/usr/share"};
    }
    for (auto& dir : dirs) {
        if (std::find(out.begin(), out.end(), dir) == out.end()) {
            out.push_back(std::move(dir));
        }
    }
    return out;
}

const DesktopEntryCatalog::Parsed&
DesktopEntryCatalog::load(const std::string& path, std::int64_t modified, std::uintmax_t size) {
    auto& parsed = m_files[path];
    if (parsed.loaded && parsed.modified == modified && parsed.size == size) {
        return parsed; // unchanged; a broken one was logged already
    }
    parsed = Parsed{modified, size, nullptr, true};
    std::string reason;
    std::optional<DesktopEntry> entry;
    if (size > kMaxEntrySize) {
        reason = "larger than 1 MiB";
    } else if (std::ifstream in(path, std::ios::binary); in) {
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (in.bad()) {
            reason = "cannot be read";
        } else {
            entry = DesktopEntry::parse(text, &reason);
        }
    } else {
        reason = "cannot be read";
    }
    if (entry && !entry->rawValue("Type")) {
        entry.reset();
        reason = "no Type";
    }
    if (entry && entry->string("Type") == "Application" && !entry->rawValue("Name")) {
        entry.reset();
        reason = "no Name";
    }
    if (entry) {
        parsed.entry = std::make_shared<const DesktopEntry>(std::move(*entry));
    } else if (m_log) {
        m_log->error("ApplicationFolders", "Skipped desktop entry " + path + ": " + reason);
    }
    return parsed;
}

const std::vector<DesktopEntryCatalog::Item>& DesktopEntryCatalog::items() {
    m_items.clear();
    std::set<std::string> seenIds;
    std::set<std::string> seenPaths;
    for (const auto& dataDir : dataDirectories()) {
        const fs::path root = fs::path(dataDir) / "applications";
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            continue;
        }
        std::vector<std::pair<std::string, fs::path>> found;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const auto& p = it->path();
            if (!p.native().ends_with(".desktop")) {
                continue;
            }
            auto id = p.lexically_relative(root).string();
            std::replace(id.begin(), id.end(), '/', '-');
            found.emplace_back(std::move(id), p);
        }
        // Directory order is arbitrary; sort so that the same tree lists the same way.
        std::sort(found.begin(), found.end());
        for (auto& [id, p] : found) {
            if (seenIds.contains(id)) {
                continue;
            }
            const auto path = p.string();
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
            const auto modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                                  info.st_mtim.tv_nsec;
            seenPaths.insert(path);
            const auto& parsed = load(path, modified, static_cast<std::uintmax_t>(info.st_size));
            if (!parsed.entry) {
                continue; // a broken file leaves the id to the next folder
            }
            seenIds.insert(id);
            m_items.push_back(Item{std::move(id), path, dataDir, parsed.entry});
        }
    }
    std::erase_if(m_files, [&](const auto& file) { return !seenPaths.contains(file.first); });
    return m_items;
}

} // namespace tolvin
