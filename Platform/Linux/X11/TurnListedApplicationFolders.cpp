#include "TurnListedApplicationFolders.h"

#include <QTimer>

namespace tolvin {

TurnListedApplicationFolders::TurnListedApplicationFolders(const XdgApplicationFolders& folders)
    : m_folders(folders) {}

std::string TurnListedApplicationFolders::homeDirectoryForCurrentUser() const {
    return m_folders.homeDirectoryForCurrentUser();
}

std::optional<std::pair<std::string, std::string>>
TurnListedApplicationFolders::split(const std::string& path) const {
    for (const std::string& f : {std::string("/Applications"), std::string("/System/Applications"),
                                 homeDirectoryForCurrentUser() + "/Applications"}) {
        if (path == f || path == f + "/") {
            return std::pair{f, std::string()};
        }
        // Names may hold "/" themselves: the folder is a prefix.
        if (path.size() > f.size() + 1 && path.starts_with(f + "/")) {
            return std::pair{f, path.substr(f.size() + 1)};
        }
    }
    return std::nullopt;
}

const TurnListedApplicationFolders::Folder&
TurnListedApplicationFolders::folder(const std::string& folderPath) const {
    if (const auto it = m_turn.find(folderPath); it != m_turn.end()) {
        return it->second;
    }
    if (!m_forgetting) {
        m_forgetting = true;
        QTimer::singleShot(0, &m_context, [this] {
            m_turn.clear();
            m_forgetting = false;
        });
    }
    Folder read;
    if (auto entries = m_folders.entriesIn(folderPath)) {
        read.available = true;
        read.entries = std::move(*entries);
        for (const auto& [name, entry] : read.entries) {
            read.byName.emplace(name, entry);
        }
    }
    return m_turn.emplace(folderPath, std::move(read)).first->second;
}

std::optional<std::vector<std::string>>
TurnListedApplicationFolders::contentsOfDirectory(const std::string& path) const {
    const auto parts = split(path);
    if (!parts || !parts->second.empty()) {
        return m_folders.contentsOfDirectory(path);
    }
    const Folder& f = folder(parts->first);
    if (!f.available) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    names.reserve(f.entries.size());
    for (const auto& [name, entry] : f.entries) {
        names.push_back(name);
    }
    return names;
}

bool TurnListedApplicationFolders::fileExists(const std::string& path) const {
    const auto parts = split(path);
    if (!parts) {
        return m_folders.fileExists(path);
    }
    const Folder& f = folder(parts->first);
    return parts->second.empty() ? f.available : f.byName.contains(parts->second);
}

std::shared_ptr<const DesktopEntry>
TurnListedApplicationFolders::entryAt(const std::string& path) const {
    const auto parts = split(path);
    if (!parts || parts->second.empty()) {
        return nullptr;
    }
    const Folder& f = folder(parts->first);
    const auto it = f.byName.find(parts->second);
    return it == f.byName.end() ? nullptr : it->second;
}

} // namespace tolvin
