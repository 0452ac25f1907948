#pragma once

#include "FocusSession.h"
#include "Platform/Observable.h"
#include "Platform/Platform.h"
#include "UnreadableStoredValue.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tolvin {

// The block categories the user chooses from: the built-ins (editable,
// restorable, not deletable) and the user's own. Every change is stored at once.
class CategoryStore : public ObservableObject {
public:
    // Made from Platform::current() on first use.
    static CategoryStore& shared();
    // Drops the shared instance (tests only).
    static void resetSharedForTesting();

    CategoryStore(const CategoryStore&) = delete;
    CategoryStore& operator=(const CategoryStore&) = delete;

    const std::vector<BlockCategory>& categories() const { return m_categories; }
    // Announces, assigns and saves.
    void setCategories(std::vector<BlockCategory> categories);

    std::optional<BlockCategory> category(const std::string& id) const;
    BlockCategory addCategory();
    void deleteCategory(const std::string& id);
    void rename(const std::string& id, const std::string& name);
    void restoreDefaults(const std::string& id);
    void setApps(const std::set<std::string>& apps, const std::string& id);
    void removeApp(const std::string& name, const std::string& id);
    // False when the text is no website, the category is unknown or already has it.
    bool addWebsite(const std::string& text, const std::string& id);
    void removeWebsite(const std::string& domain, const std::string& id);

    static constexpr const char* kStorageKey = "blockCategories";

private:
    explicit CategoryStore(Platform& platform);
    void save();
    static bool isWebsite(const std::string& text);
    // The first category with the id, in a copy of the list.
    BlockCategory* find(std::vector<BlockCategory>& categories, const std::string& id) const;
    bool sameText(const std::string& a, const std::string& b) const;

    Platform& m_platform;
    std::vector<BlockCategory> m_categories;
    UnreadableStoredValue m_unreadable;
};

} // namespace tolvin
