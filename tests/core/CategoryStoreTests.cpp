#include "Platform/Testing/TestPlatform.h"
#include "TestSupport.h"
#include "Tolvin/Models/CategoryStore.h"

#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;
using nlohmann::json;

namespace {
class CategoryStoreTest : public ::testing::Test {
protected:
    CategoryStoreTest() { CategoryStore::resetSharedForTesting(); }
    ~CategoryStoreTest() override { CategoryStore::resetSharedForTesting(); }

    CategoryStore& store() { return CategoryStore::shared(); }
    json stored() const { return parsed(*platform.defaults.dataForKey("blockCategories")); }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& c : store().categories()) {
            out.push_back(c.id);
        }
        return out;
    }

    TestPlatform platform;
};
} // namespace

TEST_F(CategoryStoreTest, FirstStartShowsTheBuiltInsAndStoresNothing) {
    EXPECT_EQ(ids(), (std::vector<std::string>{"Social Media", "Shopping", "News", "Entertainment",
                                               "Gaming", "Messaging"}));
    EXPECT_FALSE(platform.defaults.hasStoredValue("blockCategories"));
}

TEST_F(CategoryStoreTest, AddAndDelete) {
    const auto first = store().addCategory();
    const auto second = store().addCategory();
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.id.size(), 36u);
    EXPECT_EQ(first.name, "");
    EXPECT_EQ(ids().back(), second.id);
    EXPECT_EQ(stored().size(), 8u);

    const int writes = platform.defaults.writeCount("blockCategories");
    store().deleteCategory("Gaming");
    store().deleteCategory("no such id");
    EXPECT_EQ(platform.defaults.writeCount("blockCategories"), writes);
    store().deleteCategory(first.id);
    EXPECT_EQ(store().categories().size(), 7u);
    EXPECT_EQ(stored().size(), 7u);
}

TEST_F(CategoryStoreTest, RenameAndRestoreDefaults) {
    store().rename("Gaming", "Games");
    store().removeApp("Steam", "Gaming");
    EXPECT_EQ(store().category("Gaming")->name, "Games");
    EXPECT_EQ(stored()[4]["name"], "Games");
    store().restoreDefaults("Gaming");
    EXPECT_EQ(store().category("Gaming"), store().category("Gaming")->defaults());
    EXPECT_EQ(stored()[4]["apps"].size(), 3u);
}

TEST_F(CategoryStoreTest, AddWebsite) {
    const std::string id = store().addCategory().id;
    const std::pair<const char*, bool> cases[] = {
        {"https://www.Example.com/some/path?q=1", true},
        {"example.com", false}, // already there, in any written form
        {"www.example.com", false},
        {"localhost", false},
        {"", false},
        {"a b.com", false},
        {"foo_bar.com", false},
        {"example.com.", false},
        {"news-site.co.uk", true},
        {"a..b", true},
        {"\xE4\xBE\x8B\xE3\x81\x88.jp", true}, // non-Latin letters
    };
    for (const auto& [input, added] : cases) {
        EXPECT_EQ(store().addWebsite(input, id), added) << input;
    }
    EXPECT_EQ(store().category(id)->websites,
              (std::vector<std::string>{"example.com", "news-site.co.uk", "a..b",
                                        "\xE4\xBE\x8B\xE3\x81\x88.jp"}));
    EXPECT_FALSE(store().addWebsite("other.com", "no such id"));
    store().removeWebsite("a..b", id);
    EXPECT_EQ(store().category(id)->websites.size(), 3u);
}

TEST_F(CategoryStoreTest, AddWebsiteTakesTheHostOfAPastedAddress) {
    const std::string id = store().addCategory().id;
    const std::pair<const char*, bool> cases[] = {
        {"https://www.ebay.com/sch/i.html?_nkw=x&filter[brand]=y", true},
        {"https://www.amazon.com/100%", true},
        {"https://www.b\xC3\xBC"
         "cher.de/kinder",
         true},
        {"https://xn--bcher-kva.de/", false}, // the same site
        {"//news.example.org/", true},
        {"https://shop.example.net./", true},
        {"shop.example.net", false},
    };
    for (const auto& [input, added] : cases) {
        EXPECT_EQ(store().addWebsite(input, id), added) << input;
    }
    EXPECT_EQ(store().category(id)->websites,
              (std::vector<std::string>{"ebay.com", "amazon.com",
                                        "b\xC3\xBC"
                                        "cher.de",
                                        "news.example.org", "shop.example.net"}));
}

TEST_F(CategoryStoreTest, SetAppsSortsLikeTheFileBrowser) {
    store().setApps({"App 10", "App 2", "zeta", "Beta", "alpha"}, "News");
    EXPECT_EQ(store().category("News")->apps,
              (std::vector<std::string>{"alpha", "App 2", "App 10", "Beta", "zeta"}));
    EXPECT_EQ(stored()[2]["apps"][1], "App 2");
}

TEST_F(CategoryStoreTest, LegacyPlainTextCategoriesAreRewrittenAsObjects) {
    platform.defaults.set("blockCategories", bytes(R"(["Work", "Gaming"])"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"Work", "Gaming"}));
    store().rename("Work", "Work");
    EXPECT_EQ(stored()[0], json({{"id", "Work"},
                                 {"name", "Work"},
                                 {"apps", json::array()},
                                 {"websites", json::array()}}));
}

TEST_F(CategoryStoreTest, AnnouncesBeforeEachChange) {
    std::vector<std::size_t> sizesSeen;
    auto subscription =
        store().observeWillChange([&] { sizesSeen.push_back(store().categories().size()); });
    store().addCategory();
    store().deleteCategory("Gaming");
    EXPECT_EQ(sizesSeen, std::vector<std::size_t>{6});
}

TEST(CategoryStoreMend, UnreadableStoredListIsKeptAsideBeforeTheFirstSave) {
    const std::pair<const char*, DefaultsValue> cases[] = {
        {"one bad element", bytes(R"(["Work", {"id": 3}])")},
        {"not JSON", bytes("{{")},
        {"not data", std::string("text")},
    };
    for (const auto& [what, value] : cases) {
        CategoryStore::resetSharedForTesting();
        TestPlatform fresh;
        fresh.clock.set(819344160.0);
        fresh.defaults.set("blockCategories", value);
        CategoryStore& s = CategoryStore::shared();
        EXPECT_EQ(s.categories(), BlockCategory::builtIns()) << what;
        // Reading alone writes nothing.
        EXPECT_EQ(fresh.defaults.writeCount("blockCategories"), 1) << what;

        s.addCategory();
        const std::string aside = "blockCategories.unreadable-20261219T033600Z";
        ASSERT_TRUE(fresh.defaults.object(aside)) << what;
        EXPECT_EQ(*fresh.defaults.object(aside), value) << what;
        ASSERT_EQ(fresh.log.errors.size(), 1u) << what;
        EXPECT_EQ(fresh.log.errors[0].category, "CategoryStore");
        EXPECT_NE(fresh.log.errors[0].message.find(aside), std::string::npos);
        EXPECT_EQ(parsed(*fresh.defaults.dataForKey("blockCategories")).size(), 7u);

        // Only once: later saves overwrite the key as usual.
        s.addCategory();
        EXPECT_EQ(fresh.defaults.writeCount(aside), 1) << what;
        CategoryStore::resetSharedForTesting();
    }
}
