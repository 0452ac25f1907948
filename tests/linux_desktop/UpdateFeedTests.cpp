#include "Platform/Linux/Desktop/UpdateFeed.h"

#include <gtest/gtest.h>

namespace tolvin {
namespace {

TEST(UpdateFeedTest, VersionsCompareByNumericParts) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0},   {"1.2.1", "1.2", 1},
        {"2", "10", -1},    {"0.1.0", "0.1.0", 0}, {"01.2", "1.2", 0},
        {"1.2", "junk", 1}, {"1.x", "0.1", -1},    {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateFeed::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(UpdateFeed::compareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(UpdateFeedTest, ParsesOnlyTheExpectedShape) {
    const auto feed = UpdateFeed::parse(
        R"({"version": "1.2.3", "releasePage": "https://tolvin.example/r/1.2.3", "notes": "Fixes"})");
    ASSERT_TRUE(feed.has_value());
    EXPECT_EQ(feed->version, "1.2.3");
    EXPECT_EQ(feed->releasePage, QUrl("https://tolvin.example/r/1.2.3"));
    EXPECT_EQ(feed->notes, "Fixes");

    const char* refused[] = {
        "",
        "[]",
        "{\"version\": \"1.2.3\"",
        R"({"version": 1.2, "releasePage": "https://tolvin.example/"})",
        R"({"version": "1.2-beta", "releasePage": "https://tolvin.example/"})",
        R"({"version": "1..2", "releasePage": "https://tolvin.example/"})",
        R"({"version": "99999999999", "releasePage": "https://tolvin.example/"})",
        R"({"version": "1.2.3"})",
        R"({"version": "1.2.3", "releasePage": "http://tolvin.example/"})",
        R"({"version": "1.2.3", "releasePage": "javascript:alert"})",
        R"({"version": "1.2.3", "releasePage": "https://user:pw@tolvin.example/"})",
        R"({"version": "1.2.3", "releasePage": "https://tolvin.example/", "notes": 7})",
    };
    for (const char* document : refused) {
        EXPECT_FALSE(UpdateFeed::parse(document).has_value()) << document;
    }
    EXPECT_TRUE(
        UpdateFeed::parse(R"({"version": "2", "releasePage": "https://tolvin.example/", "x": 1})"));
    EXPECT_FALSE(UpdateFeed::parse(QByteArray(UpdateFeed::kMaximumSize + 1, ' ')));
}

TEST(UpdateFeedTest, FeedAddressesAreHttpsOrLoopbackHttp) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://tolvin.example/feed.json", true},
        {"http://127.0.0.1:8080/feed.json", true},
        {"http://localhost/feed.json", true},
        {"http://[::1]:80/feed.json", true},
        {"http://tolvin.example/feed.json", false},
        {"http://127.0.0.1.example/feed", false},
        {"ftp://127.0.0.1/feed.json", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateFeed::isAllowedFeedAddress(QUrl(c.address)), c.allowed) << c.address;
    }
}

} // namespace
} // namespace tolvin
