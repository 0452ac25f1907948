#include "CategoryStore.h"

#include "Platform/Defaults.h"
#include "Platform/TextServices.h"
#include "Platform/Utf8.h"
#include "Tolvin/Services/WebsiteBlockerService.h"

#include <algorithm>
#include <memory>

namespace tolvin {

namespace {
constexpr const char* kLogCategory = "CategoryStore";

std::unique_ptr<CategoryStore>& sharedInstance() {
    static std::unique_ptr<CategoryStore> instance;
    return instance;
}
} // namespace

CategoryStore& CategoryStore::shared() {
    auto& instance = sharedInstance();
    if (!instance) {
        instance.reset(new CategoryStore(Platform::current()));
    }
    return *instance;
}

void CategoryStore::resetSharedForTesting() {
    sharedInstance().reset();
}

CategoryStore::CategoryStore(Platform& platform)
    : m_platform(platform), m_unreadable(kStorageKey, kLogCategory) {
    m_categories = BlockCategory::builtIns();
    Defaults* defaults = m_platform.defaults;
    if (!defaults || !defaults->hasStoredValue(kStorageKey)) {
        return;
    }
    if (const auto data = defaults->dataForKey(kStorageKey)) {
        if (auto stored = decodeCategories(*data)) {
            m_categories = std::move(*stored);
            return;
        }
    }
    m_unreadable.capture(*defaults);
}

void CategoryStore::setCategories(std::vector<BlockCategory> categories) {
    announceWillChange();
    m_categories = std::move(categories);
    save();
}

void CategoryStore::save() {
    Defaults* defaults = m_platform.defaults;
    if (!defaults) {
        return;
    }
    if (const auto data = encodeJson(m_categories)) {
        m_unreadable.keepAsideBeforeWrite(m_platform, *defaults);
        defaults->set(kStorageKey, *data);
    }
}

BlockCategory* CategoryStore::find(std::vector<BlockCategory>& categories,
                                   const std::string& id) const {
    const auto it = std::find_if(categories.begin(), categories.end(),
                                 [&](const BlockCategory& c) { return c.id == id; });
    return it == categories.end() ? nullptr : &*it;
}

bool CategoryStore::sameText(const std::string& a, const std::string& b) const {
    if (a == b) {
        return true;
    }
    const TextServices* text = m_platform.text;
    return text && text->nfc(a) == text->nfc(b);
}

std::optional<BlockCategory> CategoryStore::category(const std::string& id) const {
    for (const auto& category : m_categories) {
        if (category.id == id) {
            return category;
        }
    }
    return std::nullopt;
}

BlockCategory CategoryStore::addCategory() {
    BlockCategory category{Uuid::generate().uuidString(), "", {}, {}};
    auto categories = m_categories;
    categories.push_back(category);
    setCategories(std::move(categories));
    return category;
}

void CategoryStore::deleteCategory(const std::string& id) {
    const auto existing = category(id);
    if (!existing || existing->defaults()) {
        return;
    }
    auto categories = m_categories;
    std::erase_if(categories, [&](const BlockCategory& c) { return c.id == id; });
    setCategories(std::move(categories));
}

void CategoryStore::rename(const std::string& id, const std::string& name) {
    auto categories = m_categories;
    BlockCategory* target = find(categories, id);
    if (!target) {
        return;
    }
    target->name = name;
    setCategories(std::move(categories));
}

void CategoryStore::restoreDefaults(const std::string& id) {
    auto categories = m_categories;
    BlockCategory* target = find(categories, id);
    if (!target) {
        return;
    }
    const auto builtIn = target->defaults();
    if (!builtIn) {
        return;
    }
    *target = *builtIn;
    setCategories(std::move(categories));
}

void CategoryStore::setApps(const std::set<std::string>& apps, const std::string& id) {
    auto categories = m_categories;
    BlockCategory* target = find(categories, id);
    if (!target) {
        return;
    }
    std::vector<std::string> sorted(apps.begin(), apps.end());
    if (const TextServices* text = m_platform.text) {
        std::stable_sort(sorted.begin(), sorted.end(), [text](const auto& a, const auto& b) {
            return text->localizedStandardCompare(a, b) < 0;
        });
    }
    target->apps = std::move(sorted);
    setCategories(std::move(categories));
}

void CategoryStore::removeApp(const std::string& name, const std::string& id) {
    auto categories = m_categories;
    BlockCategory* target = find(categories, id);
    if (!target) {
        return;
    }
    std::erase_if(target->apps, [&](const std::string& app) { return sameText(app, name); });
    setCategories(std::move(categories));
}

bool CategoryStore::addWebsite(const std::string& text, const std::string& id) {
    const std::string domain = WebsiteBlockerService::normalizeDomain(text);
    if (!isWebsite(domain)) {
        return false;
    }
    auto categories = m_categories;
    BlockCategory* target = find(categories, id);
    if (!target) {
        return false;
    }
    // "bücher.de" and "xn--bcher-kva.de" are one site.
    const std::string ascii = WebsiteBlockerService::asciiDomain(domain);
    if (std::any_of(target->websites.begin(), target->websites.end(), [&](const std::string& site) {
            return sameText(site, domain) || WebsiteBlockerService::asciiDomain(site) == ascii;
        })) {
        return false;
    }
    target->websites.push_back(domain);
    setCategories(std::move(categories));
    return true;
}

void CategoryStore::removeWebsite(const std::string& domain, const std::string& id) {
    auto categories = m_categories;
    BlockCategory* target = find(categories, id);
    if (!target) {
        return;
    }
    std::erase_if(target->websites,
                  [&](const std::string& site) { return sameText(site, domain); });
    setCategories(std::move(categories));
}

bool CategoryStore::isWebsite(const std::string& text) {
    if (text.empty() || text.find('.') == std::string::npos || text.front() == '.' ||
        text.back() == '.') {
        return false;
    }
    const TextServices* services = Platform::current().text;
    for (const char32_t c : utf8::decode(text)) {
        if (c == U'.' || c == U'-') {
            continue;
        }
        if (!services || !services->isLetterMarkOrDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace tolvin
