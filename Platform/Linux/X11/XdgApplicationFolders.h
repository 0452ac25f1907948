#pragma once

#include "DesktopEntryCatalog.h"
#include "Platform/ApplicationFolders.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

// The three application folders as the XDG desktop entries show them:
// "/Applications" lists the entries of the $XDG_DATA_DIRS folders other than
// the distribution's, "/System/Applications" those of the distribution's
// /usr/share, and "<home>/Applications" those of $XDG_DATA_HOME. Each shown
// application entry appears as its localised Name followed by ".app". Other
// paths are answered by the file system.
class XdgApplicationFolders : public ApplicationFolders {
public:
    // Broken desktop entries are logged to `log`.
    explicit XdgApplicationFolders(std::string distributionDataDirectory = "/usr/share",
                                   Log* log = nullptr);

    std::optional<std::vector<std::string>>
    contentsOfDirectory(const std::string& path) const override;
    bool fileExists(const std::string& path) const override;
    std::string homeDirectoryForCurrentUser() const override;

    // The desktop entry listed at "<folder>/<Name>.app", if any.
    std::shared_ptr<const DesktopEntry> entryAt(const std::string& path) const;
    // One of the three folders with its entries ("<Name>.app" and the entry),
    // read in one pass; nothing when the path is no such folder or it can't
    // be listed.
    using Entries = std::vector<std::pair<std::string, std::shared_ptr<const DesktopEntry>>>;
    std::optional<Entries> entriesIn(const std::string& folderPath) const;

private:
    enum class Folder { Applications, System, Home };
    struct Listing {
        bool available = false; // some data folder of it exists
        std::vector<std::pair<std::string, std::shared_ptr<const DesktopEntry>>> entries;
    };
    std::optional<Folder> folderOf(const std::string& path) const;
    Listing listing(Folder folder) const;
    // The folder and the entry name of "<folder>/<name>".
    std::optional<std::pair<Folder, std::string>> splitPath(const std::string& path) const;

    std::string m_distribution;
    mutable DesktopEntryCatalog m_catalog;
};

} // namespace tolvin
