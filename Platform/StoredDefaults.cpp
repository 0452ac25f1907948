#include "StoredDefaults.h"

namespace tolvin {

StoredDefaults::StoredDefaults(RunLoop* runLoop) : m_runLoop(runLoop) {}

StoredDefaults::~StoredDefaults() = default;

void StoredDefaults::adopt(std::map<std::string, DefaultsValue> values) {
    m_stored = std::move(values);
}

void StoredDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
    for (const auto& [key, value] : defaults) {
        m_registered[key] = value;
    }
}

std::optional<DefaultsValue> StoredDefaults::object(const std::string& key) const {
    if (auto it = m_stored.find(key); it != m_stored.end()) {
        return it->second;
    }
    if (auto it = m_registered.find(key); it != m_registered.end()) {
        return it->second;
    }
    return std::nullopt;
}

bool StoredDefaults::hasStoredValue(const std::string& key) const {
    return m_stored.count(key) != 0;
}

void StoredDefaults::set(const std::string& key, const DefaultsValue& value) {
    m_stored[key] = value;
    scheduleStore();
    changed(key);
}

void StoredDefaults::remove(const std::string& key) {
    if (m_stored.count(key) == 0) {
        return;
    }
    m_stored.erase(key);
    scheduleStore();
    changed(key);
}

void StoredDefaults::scheduleStore() {
    m_unstored = true;
    if (!m_runLoop) {
        synchronize();
        return;
    }
    if (m_storePosted) {
        return;
    }
    m_storePosted = true;
    m_runLoop->post(m_lifetime.guarded([this] {
        m_storePosted = false;
        synchronize();
    }));
}

bool StoredDefaults::synchronize() {
    if (!m_unstored) {
        return true;
    }
    if (!store(m_stored)) {
        return false;
    }
    m_unstored = false;
    return true;
}

Subscription StoredDefaults::observe(const std::string& key, std::function<void()> handler) {
    auto& signal = m_observers[key];
    if (!signal) {
        signal = std::make_shared<Signal<>>();
    }
    return signal->subscribe(std::move(handler));
}

void StoredDefaults::changed(const std::string& key) {
    if (auto it = m_observers.find(key); it != m_observers.end()) {
        auto signal = it->second;
        signal->notify();
    }
}

} // namespace tolvin
