#pragma once

#include "Defaults.h"
#include "LifetimeGuard.h"
#include "RunLoop.h"

#include <map>
#include <memory>
#include <string>

namespace tolvin {

// The defaults' semantics, whatever holds the bytes: registered fallbacks,
// typed reads, set, remove, observers. The changes made in one run-loop turn
// reach the backing as one store of the whole set of values, so a user action
// that changes several keys is one replace of the stored file; without a run
// loop every change is stored at once. A backing implements store() and calls
// synchronize() from its destructor, so nothing set is left unstored.
class StoredDefaults : public Defaults {
public:
    explicit StoredDefaults(RunLoop* runLoop);
    ~StoredDefaults() override;
    StoredDefaults(const StoredDefaults&) = delete;
    StoredDefaults& operator=(const StoredDefaults&) = delete;

    void registerDefaults(const std::map<std::string, DefaultsValue>& defaults) final;
    std::optional<DefaultsValue> object(const std::string& key) const final;
    bool hasStoredValue(const std::string& key) const final;
    void set(const std::string& key, const DefaultsValue& value) override;
    void remove(const std::string& key) override;
    Subscription observe(const std::string& key, std::function<void()> handler) final;
    bool synchronize() final;

protected:
    // Replaces everything the backing holds with `values`; false when it could not.
    virtual bool store(const std::map<std::string, DefaultsValue>& values) = 0;
    // The values the backing held when it was opened; stored as they are.
    void adopt(std::map<std::string, DefaultsValue> values);

private:
    void scheduleStore();
    void changed(const std::string& key);

    RunLoop* m_runLoop;
    std::map<std::string, DefaultsValue> m_stored;
    std::map<std::string, DefaultsValue> m_registered;
    std::map<std::string, std::shared_ptr<Signal<>>> m_observers;
    bool m_unstored = false;
    bool m_storePosted = false;
    LifetimeGuard m_lifetime;
};

} // namespace tolvin
