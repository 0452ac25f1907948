#pragma once

#include "Platform/StoredDefaults.h"

#include <map>
#include <string>
#include <vector>

namespace tolvin::testing {

// The defaults database kept in memory, with logs of what was written and
// stored for assertions. Without a run loop each change is stored at once.
class MemoryDefaults : public StoredDefaults {
public:
    explicit MemoryDefaults(RunLoop* runLoop = nullptr) : StoredDefaults(runLoop) {}
    ~MemoryDefaults() override { synchronize(); }

    void set(const std::string& key, const DefaultsValue& value) override;
    void remove(const std::string& key) override;

    // Keys written (set, or removed while stored), in order.
    std::vector<std::string> writes;
    int writeCount(const std::string& key) const;

    // Stores the backing took, and what the last one held.
    int storeCount = 0;
    std::map<std::string, DefaultsValue> lastStored;
    // While true every store fails, as on a full disk.
    bool failStores = false;

protected:
    bool store(const std::map<std::string, DefaultsValue>& values) override;
};

} // namespace tolvin::testing
