#pragma once

#include "Platform/Defaults.h"
#include "Platform/Log.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tolvin {

// The defaults database as one JSON file, "defaults.json" in its folder (mode
// 0600, folder 0700). Every change rewrites the file atomically: a temporary
// file in the same folder, fsync, rename, fsync of the folder. A failed write
// leaves the old file whole and is logged. A file that does not read is moved
// aside under a dated name and the store starts empty. Registered defaults
// live in memory only. Main thread only.
class FileDefaults : public Defaults {
public:
    explicit FileDefaults(std::string folder, Log* log = nullptr);
    FileDefaults(const FileDefaults&) = delete;
    FileDefaults& operator=(const FileDefaults&) = delete;

    // $XDG_CONFIG_HOME/tolvin, or ~/.config/tolvin when that is unset or empty.
    static std::string standardFolder();
    const std::string& filePath() const { return m_path; }

    void registerDefaults(const std::map<std::string, DefaultsValue>& defaults) override;
    std::optional<DefaultsValue> object(const std::string& key) const override;
    bool hasStoredValue(const std::string& key) const override;
    void set(const std::string& key, const DefaultsValue& value) override;
    void remove(const std::string& key) override;
    Subscription observe(const std::string& key, std::function<void()> handler) override;

    // The file's form: {"key": {"type": "bool"|"integer"|"double"|"string"|"data",
    // "value": ...}, ...}, data in base64. Nothing when any entry is malformed.
    static std::optional<std::map<std::string, DefaultsValue>> parse(const std::string& bytes);
    static std::string serialize(const std::map<std::string, DefaultsValue>& values);

private:
    void load();
    bool write();
    bool ensureFolder();
    void logError(const std::string& message) const;
    void changed(const std::string& key);

    std::string m_folder;
    std::string m_path;
    Log* m_log;
    std::map<std::string, DefaultsValue> m_stored;
    std::map<std::string, DefaultsValue> m_registered;
    std::map<std::string, std::shared_ptr<Signal<>>> m_observers;
    // Set when an unreadable file could not be moved aside: it is never replaced.
    bool m_writesRefused = false;
    bool m_folderChecked = false;
};

} // namespace tolvin
