#pragma once

#include "Observable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvin {

using Data = std::vector<std::uint8_t>;

// One stored value: a boolean, an integer, a double, a text or a byte string.
using DefaultsValue = std::variant<bool, std::int64_t, double, std::string, Data>;

// The user's defaults database. Reads fall back to the registered defaults
// (held in memory only); removing a key brings its registered default back.
// Changes are visible at once; they reach storage by the end of the current
// run-loop turn, all of one turn together.
class Defaults {
public:
    virtual ~Defaults() = default;

    virtual void registerDefaults(const std::map<std::string, DefaultsValue>& defaults) = 0;
    // The stored value, else the registered one, else nothing.
    virtual std::optional<DefaultsValue> object(const std::string& key) const = 0;
    // Whether a value is stored (registered defaults don't count).
    virtual bool hasStoredValue(const std::string& key) const = 0;
    virtual void set(const std::string& key, const DefaultsValue& value) = 0;
    // Removing a key that holds no stored value changes nothing.
    virtual void remove(const std::string& key) = 0;
    // Called after every change of the key's value, whoever writes it.
    [[nodiscard]] virtual Subscription observe(const std::string& key,
                                               std::function<void()> handler) = 0;
    // Stores the changes not yet stored, now. False when storing failed (they
    // stay in memory and go with the next store).
    virtual bool synchronize() = 0;

    // Typed reads: booleans and numbers convert among themselves, texts
    // "true"/"yes"/"1" read as true; anything else is false/0.
    bool boolForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Data> dataForKey(const std::string& key) const;
};

} // namespace tolvin
