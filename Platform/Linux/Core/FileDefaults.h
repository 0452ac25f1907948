#pragma once

#include "Platform/Log.h"
#include "Platform/StoredDefaults.h"

#include <map>
#include <optional>
#include <string>

namespace tolvin {

// The defaults database as one JSON file, "defaults.json" in its folder. Each
// store replaces the file atomically; a failed one leaves the old file whole
// and is logged. A symlinked file is written through to its target, in the
// target's folder. The folder is made (0700) only when it is missing; nothing
// the user made has its mode changed. A file that does not read is moved aside
// under a dated name and the store starts empty; temporary files that a killed
// save left behind are removed when the store opens. Main thread only.
class FileDefaults : public StoredDefaults {
public:
    // With a run loop the changes of one turn are written together, at the end
    // of that turn; without one each change is written at once.
    explicit FileDefaults(std::string folder, Log* log = nullptr, RunLoop* runLoop = nullptr);
    ~FileDefaults() override;

    // $XDG_CONFIG_HOME/tolvin, or ~/.config/tolvin when that is unset or empty.
    static std::string standardFolder();
    const std::string& filePath() const { return m_path; }

    // The file's form (DefaultsFileFormat).
    static std::optional<std::map<std::string, DefaultsValue>> parse(const std::string& bytes);
    static std::string serialize(const std::map<std::string, DefaultsValue>& values);

protected:
    bool store(const std::map<std::string, DefaultsValue>& values) override;

private:
    void load();
    void removeStaleTemporaries();
    bool ensureFolder();
    // The file the path names once symbolic links are followed; nothing for a loop.
    std::optional<std::string> target() const;
    void logError(const std::string& message) const;

    std::string m_folder;
    std::string m_path;
    Log* m_log;
    // Set when an unreadable file could not be moved aside: it is never replaced.
    bool m_writesRefused = false;
    bool m_folderChecked = false;
};

} // namespace tolvin
