#include "BlockingHelpers.h"

#include "Platform/Platform.h"
#include "Platform/TextServices.h"

#include <algorithm>
#include <unordered_set>

namespace tolvin {

std::vector<std::string>
BlockingHelpers::resolvedItems(const std::vector<std::string>& direct,
                               const std::vector<BlockCategory>& categories, KeyPath keyPath) {
    const TextServices* text = Platform::current().text;
    // (normalised key, text as stored); the first occurrence wins.
    std::vector<std::pair<std::string, std::string>> items;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& item) {
        std::string key = text ? text->nfc(item) : item;
        if (seen.insert(key).second) {
            items.emplace_back(std::move(key), item);
        }
    };
    for (const auto& category : categories) {
        for (const auto& item : category.*keyPath) {
            add(item);
        }
    }
    for (const auto& item : direct) {
        add(item);
    }
    // UTF-8 byte order is code-point order.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> resolved;
    resolved.reserve(items.size());
    for (auto& item : items) {
        resolved.push_back(std::move(item.second));
    }
    return resolved;
}

} // namespace tolvin
