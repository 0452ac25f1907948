#include "MemoryDefaults.h"

#include <algorithm>

namespace tolvin::testing {

void MemoryDefaults::set(const std::string& key, const DefaultsValue& value) {
    writes.push_back(key);
    StoredDefaults::set(key, value);
}

void MemoryDefaults::remove(const std::string& key) {
    if (hasStoredValue(key)) {
        writes.push_back(key);
    }
    StoredDefaults::remove(key);
}

int MemoryDefaults::writeCount(const std::string& key) const {
    return static_cast<int>(std::count(writes.begin(), writes.end(), key));
}

bool MemoryDefaults::store(const std::map<std::string, DefaultsValue>& values) {
    if (failStores) {
        return false;
    }
    ++storeCount;
    lastStored = values;
    return true;
}

} // namespace tolvin::testing
