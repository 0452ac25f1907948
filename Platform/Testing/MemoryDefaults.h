#pragma once

#include "Platform/Defaults.h"

#include <map>

namespace tolvin::testing {

// The defaults database in memory, with a write log for assertions.
class MemoryDefaults : public Defaults {
public:
    void registerDefaults(const std::map<std::string, DefaultsValue>& defaults) override;
    std::optional<DefaultsValue> object(const std::string& key) const override;
    bool hasStoredValue(const std::string& key) const override;
    void set(const std::string& key, const DefaultsValue& value) override;
    void remove(const std::string& key) override;
    Subscription observe(const std::string& key, std::function<void()> handler) override;

    // Keys written (set or removed), in order.
    std::vector<std::string> writes;
    int writeCount(const std::string& key) const;

private:
    void changed(const std::string& key);
    std::map<std::string, DefaultsValue> m_stored;
    std::map<std::string, DefaultsValue> m_registered;
    std::map<std::string, std::shared_ptr<Signal<>>> m_observers;
};

} // namespace tolvin::testing
