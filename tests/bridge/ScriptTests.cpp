#include "Platform/Linux/Bridge/BridgeScript.h"
#include "Platform/Linux/Bridge/BridgeScriptParser.h"
#include "Platform/Linux/Bridge/BrowserBridge.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/BrowserScripts.h"

#include <gtest/gtest.h>

using namespace tolvin;

namespace {

std::optional<BridgeScriptProgram> parse(const std::string& source) {
    std::string error;
    auto program = BridgeScriptParser::parse(source, &error);
    if (!program) {
        EXPECT_FALSE(error.empty());
    }
    return program;
}

TEST(BridgeScriptParser, CompilesTheReadScriptOfEveryBrowser) {
    for (const Browser& browser : BrowserScripts::browsers()) {
        const auto program = parse(BrowserScripts::readScriptText(browser));
        ASSERT_TRUE(program) << browser.bundleId;
        EXPECT_EQ(program->form, BridgeScriptProgram::Form::Read);
        EXPECT_EQ(program->bundleId, browser.bundleId);
        EXPECT_EQ(program->tabsById, browser.tabsByID);
        EXPECT_EQ(program->tabTerm, browser.activeTab);
    }
    // Any identifier, and either key with either term.
    const auto other =
        parse(BrowserScripts::readScriptText({"org.example.Web", "current tab", true}));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->bundleId, "org.example.Web");
}

TEST(BridgeScriptParser, CompilesTheRedirectScriptOfEveryBrowser) {
    for (const Browser& browser : BrowserScripts::browsers()) {
        const std::vector<ActiveTab> tabs = {
            {BrowserScripts::tabSpecifier(browser, "345", "12"), "https://a.example/"},
            {BrowserScripts::tabSpecifier(browser, "-7", "2"), "https://b.example/"},
            {BrowserScripts::tabSpecifier(browser, "1", "2147483647"), "https://c.example/"},
        };
        const auto program = parse(BrowserScripts::redirectScriptText(browser, tabs));
        ASSERT_TRUE(program) << browser.bundleId;
        EXPECT_EQ(program->form, BridgeScriptProgram::Form::Redirect);
        EXPECT_EQ(program->bundleId, browser.bundleId);
        const std::vector<TabReference> expected = {
            {browser.tabsByID, 12, 345},
            {browser.tabsByID, 2, -7},
            {browser.tabsByID, 2147483647, 1},
        };
        EXPECT_EQ(program->tabs, expected);
    }
}

TEST(BridgeScriptParser, ReadsTextIdsWithTheirEscapes) {
    const Browser chrome = BrowserScripts::browsers()[1];
    const std::string odd = "a \"quoted\" \\ id\nwith a line feed";
    const auto window = BrowserScripts::literal(EventDescriptor::text(odd));
    const auto tab = BrowserScripts::literal(EventDescriptor::text("end tell"));
    const auto program = parse(BrowserScripts::redirectScriptText(
        chrome, {{BrowserScripts::tabSpecifier(chrome, *window, *tab), "x"}}));
    ASSERT_TRUE(program);
    ASSERT_EQ(program->tabs.size(), 1u);
    EXPECT_EQ(program->tabs[0].window, TabReference::Value(odd));
    EXPECT_EQ(program->tabs[0].tab, TabReference::Value(std::string("end tell")));
}

TEST(BridgeScriptParser, RefusesEverythingElse) {
    const Browser chrome = BrowserScripts::browsers()[1];
    const std::string read = BrowserScripts::readScriptText(chrome);
    const std::string redirect = BrowserScripts::redirectScriptText(
        chrome, {{"tab id 1 of window id 2", "x"}, {"tab id 3 of window id 4", "y"}});
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string samples[] = {
        "",
        read + "\n",
        " " + read,
        replaced(read, "\n", "\r\n"),
        replaced(read, "\xC2\xAC", ""),
        replaced(read, "URL of active tab", "URL of current tab"),
        replaced(read, "id of active tab", "title of active tab"),
        replaced(read, "every window}", "every window, name of every window}"),
        replaced(read, "application id", "application"),
        replaced(read, "\"com.google.Chrome\"", "com.google.Chrome"),
        replaced(read, "\"com.google.Chrome\"", "\"com.google.Chrome"),
        replaced(read, "if not running then return {}\n", ""),
        replaced(read, "end tell", "end"),
        redirect + "\n",
        replaced(redirect, "\n    set", "\nset"),
        replaced(redirect, "\nset", "\n    set"),
        replaced(redirect, "\"about:blank\"", "\"https://elsewhere.example/\""),
        replaced(redirect, "set URL of", "close"),
        replaced(redirect, "window id 2", "window 2"),
        replaced(redirect, "tab id 1", "tab id one"),
        replaced(redirect, "tab id 1", "tab id 2147483648"),
        replaced(redirect, "tab id 1", "tab id \"1\\n\""),
        replaced(redirect, "tab id 1", "tab id \"1"),
        replaced(redirect, "tab id 1", "tab id --1"),
        replaced(redirect, " to \"about:blank\"\nset", " to \"about:blank\"\n\nset"),
        "tell application id \"com.google.Chrome\"\n    \nend tell",
        "tell application id \"com.google.Chrome\"\n    do shell script \"rm -rf ~\"\nend tell",
    };
    for (const std::string& sample : samples) {
        EXPECT_FALSE(parse(sample)) << sample;
    }
}

TEST(BridgeScript, AMalformedScriptGivesACompileErrorDictionary) {
    tolvin::testing::TestPlatform test;
    BrowserBridge bridge(test.platform);
    BridgeScript script("tell application \"Finder\" to quit", bridge);
    ScriptErrorDictionary error;
    EXPECT_FALSE(script.compile(&error));
    EXPECT_FALSE(script.isCompiled());
    EXPECT_EQ(std::get<std::int64_t>(error.at(kScriptErrorNumber)), -2741);
    EXPECT_FALSE(std::get<std::string>(error.at(kScriptErrorMessage)).empty());
    ScriptErrorDictionary again;
    EXPECT_FALSE(script.execute(&again));
    EXPECT_EQ(again, error);
}

TEST(BridgeScript, WithNoBrowserConnectedTheReadAnswersTheEmptyList) {
    tolvin::testing::TestPlatform test;
    BrowserBridge bridge(test.platform);
    const Browser chrome = BrowserScripts::browsers()[1];
    BridgeScript read(BrowserScripts::readScriptText(chrome), bridge);
    ScriptErrorDictionary error;
    const auto reply = read.execute(&error);
    ASSERT_TRUE(reply) << describe(error);
    EXPECT_TRUE(read.isCompiled());
    EXPECT_EQ(reply->descriptorType(), typeAEList);
    EXPECT_EQ(reply->numberOfItems(), 0);

    BridgeScript redirect(
        BrowserScripts::redirectScriptText(chrome, {{"tab id 1 of window id 2", "x"}}), bridge);
    EXPECT_FALSE(redirect.execute(&error));
    EXPECT_EQ(std::get<std::int64_t>(error.at(kScriptErrorNumber)), -600);
}

} // namespace
