#include "ServicesFixture.h"
#include "Tolvin/Services/WebsiteBlockerService.h"

namespace tolvin::testing {
namespace {

using Alert = RecordingBlockAlerts::Alert;

constexpr const char* kSafari = "com.apple.Safari";
constexpr const char* kChrome = "com.google.Chrome";
constexpr const char* kArc = "company.thebrowser.Browser";

class WebsiteBlockerTest : public ServicesTest {
protected:
    void check() { tp.runLoop.advance(2.0); }
    std::string urlOf(const char* bundleId, std::size_t window) {
        return browsers.browser(bundleId).windows.at(window).url.value_or("<missing>");
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& e : tp.log.errors) {
            EXPECT_EQ(e.category, "WebsiteBlocker");
            lines.push_back(e.message);
        }
        return lines;
    }
};

TEST_F(WebsiteBlockerTest, HostsUnderABlockedDomain) {
    struct Case {
        const char* url;
        bool redirected;
    };
    const Case cases[] = {
        {"https://example.com/", true},
        {"https://www.example.com/page", true},
        {"http://a.b.example.com:8080/x?y#z", true},
        {"https://EXAMPLE.com/", true},
        {"https://badexample.com/", false},
        {"https://example.com.evil.org/", false},
        {"https://example.org/", false},
        {"about:blank", false},
        {"not a url", false},
    };
    workspace.launch("Google Chrome", kChrome);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        browsers.addWindow(kChrome, static_cast<std::int32_t>(100 + i), 7, cases[i].url);
    }
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("https://www.Example.com/start");
    check();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(urlOf(kChrome, i) != cases[i].url, cases[i].redirected);
    }
    EXPECT_EQ(alerts.shown, (std::vector<Alert>{{"example.com", BlockTarget::Site}}));
    EXPECT_EQ(browsers.browser(kChrome).redirects, 1);
}

TEST_F(WebsiteBlockerTest, EverydayAddressesOfBlockedSites) {
    struct Case {
        const char* url;
        bool redirected;
    };
    const Case cases[] = {
        {"https://www.ebay.com/sch/i.html?_nkw=x&filter[brand]=y", true},
        {"https://www.amazon.com/100%", true},
        {"https://www.amazon.com/s?k=a|b&rh=n:{1}^2", true},
        {"https://xn--bcher-kva.de/kinder", true}, // stored as "bücher.de"
        {"https://shop.xn--bcher-kva.de/", true},
        {"https://xn--mnchen-3ya.de/", true}, // stored in its ASCII form
        {"https://example.com./", true},      // the root dot browsers keep
        {"https://www.example.com.:443/a", true},
        {"https://xn--bcher-kva.com/", false},
        {"https://buecher.de/", false},
        {"https://ebay.com.example.org/", false},
    };
    workspace.launch("Google Chrome", kChrome);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        browsers.addWindow(kChrome, static_cast<std::int32_t>(100 + i), 7, cases[i].url);
    }
    WebsiteBlockerService blocker(tp.platform);
    for (const char* site : {"ebay.com", "https://www.amazon.com/100%",
                             "b\xC3\xBC"
                             "cher.de",
                             "xn--mnchen-3ya.de", "example.com"}) {
        blocker.blockWebsite(site);
    }
    check();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(urlOf(kChrome, i) != cases[i].url, cases[i].redirected);
    }
}

TEST_F(WebsiteBlockerTest, InternationalSitesAreNamedInUnicode) {
    workspace.launch("Google Chrome", kChrome);
    auto& window = browsers.addWindow(kChrome, 1, 1, "https://www.xn--mnchen-3ya.de/");
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("xn--mnchen-3ya.de");
    blocker.blockWebsite("b\xC3\xBC"
                         "cher.de");
    check();
    window.url = "https://xn--bcher-kva.de/";
    check();
    EXPECT_EQ(alerts.shown, (std::vector<Alert>{{"m\xC3\xBCnchen.de", BlockTarget::Site},
                                                {"b\xC3\xBC"
                                                 "cher.de",
                                                 BlockTarget::Site}}));
}

TEST_F(WebsiteBlockerTest, FirstCheckTwoSecondsAfterTheFirstBlock) {
    workspace.launch("Safari", kSafari);
    browsers.addWindow(kSafari, 1, 1, "https://example.com/");
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    blocker.blockWebsite("example.org");
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 1u);
    tp.runLoop.advance(1.9);
    EXPECT_EQ(browsers.browser(kSafari).reads, 0);
    tp.runLoop.advance(0.1);
    EXPECT_EQ(browsers.browser(kSafari).reads, 1);
    EXPECT_EQ(urlOf(kSafari, 0), "about:blank");
}

TEST_F(WebsiteBlockerTest, BlankSiteChangesNothing) {
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite(" \n\t");
    blocker.blockWebsite("");
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
}

TEST_F(WebsiteBlockerTest, OnlyTheFirstBrowserInTableOrderIsAnnounced) {
    alerts.oneAtATime = true;
    // Launched in the other order: the table decides.
    workspace.launch("Arc", kArc);
    workspace.launch("Safari", kSafari);
    browsers.addWindow(kArc, 1, 1, "https://b.com/");
    browsers.addWindow(kSafari, 1, 1, "https://a.com/");
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("a.com");
    blocker.blockWebsite("b.com");
    check();
    EXPECT_EQ(urlOf(kSafari, 0), "about:blank");
    EXPECT_EQ(urlOf(kArc, 0), "about:blank");
    EXPECT_EQ(alerts.shown, (std::vector<Alert>{{"a.com", BlockTarget::Site}}));
    EXPECT_EQ(alerts.requests, 2);
}

TEST_F(WebsiteBlockerTest, BrowsersThatAreNotRunningAreNeverScripted) {
    auto chrome = workspace.launch("Google Chrome", kChrome);
    browsers.addWindow(kChrome, 1, 1, "https://example.org/");
    browsers.addWindow(kSafari, 1, 1, "https://example.com/");
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    EXPECT_EQ(browsers.browser(kSafari).creates, 0);
    EXPECT_EQ(browsers.browser(kChrome).reads, 1);
    workspace.quit(chrome);
    check();
    EXPECT_EQ(browsers.browser(kChrome).reads, 1);
}

TEST_F(WebsiteBlockerTest, SameAddressAnnouncedOnceNewAddressAgain) {
    workspace.launch("Google Chrome", kChrome);
    auto& window = browsers.addWindow(kChrome, 5, 9, "https://example.com/a");
    browsers.browser(kChrome).redirectError =
        ScriptErrorDictionary{{kScriptErrorNumber, std::int64_t{-1743}}};
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");

    check();
    check(); // redirect failed: same tab, same address
    EXPECT_EQ(browsers.browser(kChrome).redirects, 2);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(logLines().back(),
              "Redirecting com.google.Chrome tabs failed: {NSAppleScriptErrorNumber = -1743;}");

    window.url = "https://example.com/b";
    check();
    EXPECT_EQ(alerts.shown.size(), 2u);

    // After a redirect that works, the user going back is a new match.
    browsers.browser(kChrome).redirectError.reset();
    check();
    EXPECT_EQ(urlOf(kChrome, 0), "about:blank");
    EXPECT_EQ(alerts.shown.size(), 2u);
    check();
    window.url = "https://example.com/b";
    check();
    EXPECT_EQ(alerts.shown.size(), 3u);
}

TEST_F(WebsiteBlockerTest, UnblockAllStopsAndForgetsFlaggedTabs) {
    workspace.launch("Google Chrome", kChrome);
    auto& window = browsers.addWindow(kChrome, 5, 9, "https://example.com/a");
    browsers.browser(kChrome).redirectError = ScriptErrorDictionary{};
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    ASSERT_EQ(alerts.shown.size(), 1u);

    blocker.unblockAll();
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
    check();
    EXPECT_EQ(browsers.browser(kChrome).reads, 1);

    blocker.blockWebsite("example.com");
    check();
    EXPECT_EQ(window.url, "https://example.com/a");
    EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_F(WebsiteBlockerTest, FailedReadKeepsTheFlaggedTabs) {
    workspace.launch("Google Chrome", kChrome);
    browsers.addWindow(kChrome, 5, 9, "https://example.com/a");
    auto& chrome = browsers.browser(kChrome);
    chrome.redirectError = ScriptErrorDictionary{};
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    chrome.readError = ScriptErrorDictionary{{kScriptErrorMessage, "Application isn't running."},
                                             {kScriptErrorNumber, std::int64_t{-600}}};
    check();
    EXPECT_EQ(chrome.redirects, 1);
    EXPECT_EQ(logLines().back(),
              "Reading com.google.Chrome tabs failed: {NSAppleScriptErrorMessage "
              "= \"Application isn't running.\"; NSAppleScriptErrorNumber = "
              "-600;}");
    chrome.readError.reset();
    check();
    EXPECT_EQ(chrome.redirects, 2);
    EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(WebsiteBlockerTest, ReplyOfTheWrongShapeClearsTheFlaggedTabs) {
    workspace.launch("Google Chrome", kChrome);
    browsers.addWindow(kChrome, 5, 9, "https://example.com/a");
    auto& chrome = browsers.browser(kChrome);
    chrome.redirectError = ScriptErrorDictionary{};
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    chrome.reply = EventDescriptor::list({EventDescriptor::list(), EventDescriptor::list()});
    check();
    EXPECT_EQ(chrome.redirects, 1);
    chrome.reply.reset();
    check();
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(tp.log.errors.size(), 2u); // only the two failed redirects
}

TEST_F(WebsiteBlockerTest, ReadScriptCompiledOnceForTheLifeOfTheService) {
    workspace.launch("Google Chrome", kChrome);
    auto& chrome = browsers.browser(kChrome);
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    check();
    blocker.unblockAll();
    blocker.blockWebsite("example.org");
    check();
    EXPECT_EQ(chrome.reads, 3);
    EXPECT_EQ(chrome.creates, 1);
    EXPECT_EQ(chrome.compiles, 1);
}

TEST_F(WebsiteBlockerTest, FailedCompileIsLoggedAndRetriedAtEveryCheck) {
    workspace.launch("Google Chrome", kChrome);
    browsers.addWindow(kChrome, 5, 9, "https://example.com/a");
    auto& chrome = browsers.browser(kChrome);
    chrome.compileError = ScriptErrorDictionary{{kScriptErrorNumber, std::int64_t{-2740}}};
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    check();
    const std::string line =
        "Compiling com.google.Chrome script failed: {NSAppleScriptErrorNumber = -2740;}";
    EXPECT_EQ(logLines(), (std::vector<std::string>{line, line}));
    EXPECT_EQ(chrome.reads, 0);
    EXPECT_EQ(chrome.redirects, 0);
    EXPECT_TRUE(alerts.shown.empty());

    chrome.compileError.reset();
    check();
    EXPECT_EQ(chrome.reads, 1);
    EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(WebsiteBlockerTest, ScriptObjectThatCantBeMadeIsSkippedSilently) {
    workspace.launch("Google Chrome", kChrome);
    browsers.addWindow(kChrome, 5, 9, "https://example.com/a");
    browsers.browser(kChrome).createFails = true;
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    EXPECT_TRUE(tp.log.errors.empty());
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(WebsiteBlockerTest, RedirectOfSeveralTabsIsOneScript) {
    workspace.launch("Google Chrome", kChrome);
    browsers.addWindow(kChrome, 1, 11, "https://example.com/1");
    browsers.addWindow(kChrome, 2, 22, "https://other.org/");
    browsers.addWindow(kChrome, 3, 33, "https://m.example.com/3");
    browsers.addWindow(kChrome, 4, 44, "https://www.example.com/4");
    WebsiteBlockerService blocker(tp.platform);
    blocker.blockWebsite("example.com");
    check();
    const auto& chrome = browsers.browser(kChrome);
    ASSERT_EQ(chrome.redirectSources.size(), 1u);
    EXPECT_EQ(chrome.redirectSources[0],
              "tell application id \"com.google.Chrome\"\n"
              "    set URL of tab id 11 of window id 1 to \"about:blank\"\n"
              "set URL of tab id 33 of window id 3 to \"about:blank\"\n"
              "set URL of tab id 44 of window id 4 to \"about:blank\"\n"
              "end tell");
    EXPECT_EQ(urlOf(kChrome, 1), "https://other.org/");
    EXPECT_EQ(urlOf(kChrome, 3), "about:blank");
}

TEST_F(WebsiteBlockerTest, NoCheckAfterTheServiceIsGone) {
    workspace.launch("Google Chrome", kChrome);
    {
        WebsiteBlockerService blocker(tp.platform);
        blocker.blockWebsite("example.com");
    }
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
    check();
    EXPECT_EQ(browsers.totalExecutions(), 0);
}

} // namespace
} // namespace tolvin::testing
