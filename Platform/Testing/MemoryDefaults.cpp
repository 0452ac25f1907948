#include "MemoryDefaults.h"

#include <algorithm>

namespace tolvin::testing {

void MemoryDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
    for (const auto& [key, value] : defaults) {
        m_registered[key] = value;
    }
}

std::optional<DefaultsValue> MemoryDefaults::object(const std::string& key) const {
    if (auto it = m_stored.find(key); it != m_stored.end()) {
        return it->second;
    }
    if (auto it = m_registered.find(key); it != m_registered.end()) {
        return it->second;
    }
    return std::nullopt;
}

bool MemoryDefaults::hasStoredValue(const std::string& key) const {
    return m_stored.count(key) != 0;
}

void MemoryDefaults::set(const std::string& key, const DefaultsValue& value) {
    m_stored[key] = value;
    writes.push_back(key);
    changed(key);
}

void MemoryDefaults::remove(const std::string& key) {
    m_stored.erase(key);
    writes.push_back(key);
    changed(key);
}

Subscription MemoryDefaults::observe(const std::string& key, std::function<void()> handler) {
    auto& signal = m_observers[key];
    if (!signal) {
        signal = std::make_shared<Signal<>>();
    }
    return signal->subscribe(std::move(handler));
}

int MemoryDefaults::writeCount(const std::string& key) const {
    return static_cast<int>(std::count(writes.begin(), writes.end(), key));
}

void MemoryDefaults::changed(const std::string& key) {
    if (auto it = m_observers.find(key); it != m_observers.end()) {
        auto signal = it->second;
        signal->notify();
    }
}

} // namespace tolvin::testing
