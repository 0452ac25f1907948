#pragma once

#include "XdgApplicationFolders.h"

#include <QObject>
#include <map>
#include <optional>
#include <string>

namespace tolvin {

// The application folders read at most once per turn of the event loop.
// Reading a folder scans every desktop entry of the XDG tree, and a screen
// asks about many names in one turn (a screenful of icons, each up to three
// existence tests); what a turn read is forgotten when the event loop comes
// back, so a change on disk shows at the next turn.
class TurnListedApplicationFolders : public ApplicationFolders {
public:
    explicit TurnListedApplicationFolders(const XdgApplicationFolders& folders);

    std::optional<std::vector<std::string>>
    contentsOfDirectory(const std::string& path) const override;
    bool fileExists(const std::string& path) const override;
    std::string homeDirectoryForCurrentUser() const override;
    // The desktop entry listed at "<folder>/<Name>.app", if any.
    std::shared_ptr<const DesktopEntry> entryAt(const std::string& path) const;

private:
    struct Folder {
        bool available = false;
        XdgApplicationFolders::Entries entries;
        std::map<std::string, std::shared_ptr<const DesktopEntry>> byName;
    };
    // The folder holding `path` itself or as "<folder>/<name>", with the name.
    std::optional<std::pair<std::string, std::string>> split(const std::string& path) const;
    const Folder& folder(const std::string& folderPath) const;

    const XdgApplicationFolders& m_folders;
    mutable std::map<std::string, Folder> m_turn;
    mutable bool m_forgetting = false;
    QObject m_context;
};

} // namespace tolvin
