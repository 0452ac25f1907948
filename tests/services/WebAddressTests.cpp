#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/WebAddress.h"
#include "Tolvin/Services/WebsiteBlockerService.h"

#include <gtest/gtest.h>

namespace tolvin {
namespace {

TEST(WebAddress, HostOf) {
    struct Case {
        const char* text;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"https://www.Example.com/path", "www.Example.com"},
        {"http://user:pw@host.example:8080/x?q=1#frag", "host.example"},
        {"https://[::1]:8080/", "::1"},
        {"https://ex%41mple.com", "exAmple.com"},
        {"example.com", std::nullopt},       // a relative path
        {"example.com:8080", std::nullopt},  // scheme "example.com"
        {"//example.com/", std::nullopt},    // no scheme
        {"https://", std::nullopt},          // empty host
        {"file:///etc/hosts", std::nullopt}, // empty host
        {"about:blank", std::nullopt},
        {"https://exa mple.com", std::nullopt}, // blank
        {"https://example.com/a b", std::nullopt},
        {"https://ex%zzample.com", std::nullopt},
        {"https://example.com:80x/", std::nullopt},
        {"https://[::1/", std::nullopt},
        {"https://[1:2:3:4:5:6:7:8:9]/", std::nullopt},
        {"https://m\xC3\xBCnchen.de", std::nullopt}, // non-ASCII
        {"1https://example.com", std::nullopt},
        {"https://example.com#a#b", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebAddress::hostOf(c.text), c.host);
    }
}

TEST(WebsiteBlocker, NormalizeDomain) {
    testing::TestPlatform tp;
    struct Case {
        const char* text;
        const char* domain;
    };
    const Case cases[] = {
        {"https://www.Example.com/path?q=1", "example.com"},
        {"  example.com \n", "example.com"},
        {"example.com/path", "example.com"},
        {"WWW.EXAMPLE.COM", "example.com"},
        {"www.www.example.com", "www.example.com"},
        {"example.com:8080/x", "example.com"},
        {"\xC2\xA0news.example.org\xE3\x80\x80",
         "news.example.org"}, // no-break and ideographic blanks
        {"two Words", "two words"},
        {"\xC3\x89t\xC3\xA9.example",
         "\xC3\xA9t\xC3\xA9.example"}, // not an address: lower-cased only
        {"", ""},
        {" \t\r\n", ""},
        {"www.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebsiteBlockerService::normalizeDomain(c.text), c.domain);
    }
}

} // namespace
} // namespace tolvin
