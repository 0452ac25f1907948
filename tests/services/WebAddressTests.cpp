#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/WebAddress.h"
#include "Tolvin/Services/WebsiteBlockerService.h"

#include <gtest/gtest.h>

namespace tolvin {
namespace {

TEST(WebAddress, ReadsTheHostAsBrowsersDo) {
    struct Case {
        const char* text;
        std::optional<std::string> host; // as written
        const char* serialized;          // as browsers report it
    };
    const Case cases[] = {
        {"https://www.Example.com/path", "www.Example.com", "www.example.com"},
        {"http://user:pw@host.example:8080/x?q=1#frag", "host.example", "host.example"},
        // Characters browsers leave raw or encode outside the host.
        {"https://www.ebay.com/sch/i.html?_nkw=x&filter[brand]=y", "www.ebay.com", "www.ebay.com"},
        {"https://www.amazon.com/100%", "www.amazon.com", "www.amazon.com"},
        {"https://www.google.com/search?q=a|b^c{d}", "www.google.com", "www.google.com"},
        {"https://en.wikipedia.org/wiki/C++#See also", "en.wikipedia.org", "en.wikipedia.org"},
        {"https://github.com/a/b/blob/main/x y.md#L1#L2", "github.com", "github.com"},
        {"https://ex%41mple.com", "exAmple.com", "example.com"},
        // International names.
        {"https://xn--bcher-kva.de/kinder", "xn--bcher-kva.de", "xn--bcher-kva.de"},
        {"https://b\xC3\xBC"
         "cher.de/",
         "b\xC3\xBC"
         "cher.de",
         "xn--bcher-kva.de"},
        {"https://B\xC3\x9C"
         "CHER.DE/",
         "B\xC3\x9C"
         "CHER.DE",
         "xn--bcher-kva.de"},
        {"https://b%C3%BCcher.de/",
         "b\xC3\xBC"
         "cher.de",
         "xn--bcher-kva.de"},
        {"https://fa\xC3\x9F.de/", "fa\xC3\x9F.de", "xn--fa-hia.de"}, // nontransitional
        {"https://\xE4\xBE\x8B\xE3\x81\x88.jp/", "\xE4\xBE\x8B\xE3\x81\x88.jp", "xn--r8jz45g.jp"},
        // Slashes and dots browsers forgive or keep.
        {"https:example.com/", "example.com", "example.com"},
        {"https:////example.com/", "example.com", "example.com"},
        {"https:\\\\example.com\\a", "example.com", "example.com"},
        {"https://example.com./", "example.com.", "example.com."},
        {" https://example.com/\n", "example.com", "example.com"},
        // Addresses by number.
        {"https://[::1]:8080/", "::1", "::1"},
        {"http://192.168.0.1/", "192.168.0.1", "192.168.0.1"},
        {"http://127.1/", "127.1", "127.0.0.1"},
        {"http://0x7F.0.0.1/", "0x7F.0.0.1", "127.0.0.1"},
        // Other schemes.
        {"file://server/share", "server", "server"},
        {"chrome://settings/", "settings", "settings"},
        {"file:///etc/hosts", std::nullopt, ""}, // empty host
        {"about:blank", std::nullopt, ""},
        {"mailto:someone@example.com", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebAddress::hostOf(c.text), c.host);
        const auto address = WebAddress::parse(c.text);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->serializedHost, c.serialized);
    }
}

TEST(WebAddress, BrowsersRefuseTheseHosts) {
    const char* const cases[] = {
        "example.com",    // no scheme
        "//example.com/", // no scheme
        "1https://example.com",
        "https://", // empty host
        "https://user@/",
        "https://:443/",
        "https://exa mple.com",
        "https://a|b.com/",
        "https://ex%zzample.com",
        "https://example.com:80x/",
        "https://example.com:65536/",
        "https://[::1/",
        "https://[1:2:3:4:5:6:7:8:9]/",
        "https://example.123/", // ends in a number that is no IPv4 address
        "http://1.2.3.4.5/",
        "http://256.256.256.256/",
        "https://a\u200Db.com/", // a joiner out of context
        "https://\xFF.com/",     // not UTF-8
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(WebAddress::parse(text));
        EXPECT_FALSE(WebAddress::hostOf(text));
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
        {"https://www.ebay.com/sch/i.html?_nkw=x&filter[brand]=y", "ebay.com"},
        {"https://www.amazon.com/100%", "amazon.com"},
        {"//example.com/", "example.com"},
        {"https://example.com./", "example.com"},
        {"www.example.com.", "example.com"},
        // International names keep the form they were given in.
        {"https://www.B\xC3\x9C"
         "CHER.de/kinder?x=[1]",
         "b\xC3\xBC"
         "cher.de"},
        {"https://xn--bcher-kva.de/", "xn--bcher-kva.de"},
        {"\xC3\x89t\xC3\xA9.example", "\xC3\xA9t\xC3\xA9.example"},
        {"two Words", "two words"}, // no address: lower-cased only
        {"", ""},
        {" \t\r\n", ""},
        {"www.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebsiteBlockerService::normalizeDomain(c.text), c.domain);
    }
}

TEST(WebsiteBlocker, AsciiAndDisplayForms) {
    struct Case {
        const char* domain;
        const char* ascii;
        const char* display;
    };
    const Case cases[] = {
        {"example.com", "example.com", "example.com"},
        {"b\xC3\xBC"
         "cher.de",
         "xn--bcher-kva.de",
         "b\xC3\xBC"
         "cher.de"},
        {"xn--bcher-kva.de", "xn--bcher-kva.de",
         "b\xC3\xBC"
         "cher.de"},
        {"m\xC3\xBCnchen.de", "xn--mnchen-3ya.de", "m\xC3\xBCnchen.de"},
        {"\xE4\xBE\x8B\xE3\x81\x88.jp", "xn--r8jz45g.jp", "\xE4\xBE\x8B\xE3\x81\x88.jp"},
        {"example.com.", "example.com", "example.com."},
        {"two words", "two words", "two words"}, // no host name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(WebsiteBlockerService::asciiDomain(c.domain), c.ascii);
        EXPECT_EQ(WebsiteBlockerService::displayDomain(c.domain), c.display);
    }
}

} // namespace
} // namespace tolvin
