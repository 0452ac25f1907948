#pragma once

#include "Platform/Defaults.h"
#include "Platform/Platform.h"

#include <optional>
#include <string>

namespace tolvin {

// A stored value that did not read. It is copied to a dated key beside its own
// ("sessionHistory.unreadable-20261219T033600Z") and stored just before the key
// is first overwritten, so a save never destroys data this version could not
// read. When that store fails both stay in memory and go with the next one.
class UnreadableStoredValue {
public:
    UnreadableStoredValue(std::string key, std::string logCategory)
        : m_key(std::move(key)), m_logCategory(std::move(logCategory)) {}

    // Remembers the key's stored value (if any) as unreadable.
    void capture(const Defaults& defaults);
    // Before the key is written: keeps the remembered value aside, once.
    void keepAsideBeforeWrite(Platform& platform, Defaults& defaults);

    // "<key>.unreadable-YYYYMMDDTHHMMSSZ" for an instant in seconds since 2001.
    static std::string datedKey(const std::string& key, double secondsSince2001);

private:
    std::string m_key;
    std::string m_logCategory;
    std::optional<DefaultsValue> m_value;
};

} // namespace tolvin
