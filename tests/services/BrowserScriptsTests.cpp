#include "Tolvin/Services/BrowserScripts.h"

#include <gtest/gtest.h>

namespace tolvin {
namespace {

using D = EventDescriptor;

const Browser& browserAt(std::size_t i) {
    return BrowserScripts::browsers().at(i);
}

TEST(BrowserScripts, ReadScriptTextsCharacterForCharacter) {
    const std::string safari = "tell application id \"com.apple.Safari\"\n"
                               "    if not running then return {}\n"
                               "    return {id of every window, index of current tab of every "
                               "window, \xC2\xAC\n"
                               "        URL of current tab of every window}\n"
                               "end tell";
    const auto byId = [](const std::string& id) {
        return "tell application id \"" + id +
               "\"\n"
               "    if not running then return {}\n"
               "    return {id of every window, id of active tab of every window, \xC2\xAC\n"
               "        URL of active tab of every window}\n"
               "end tell";
    };
    const std::vector<std::string> expected = {
        safari, byId("com.google.Chrome"), byId("company.thebrowser.Browser"),
        byId("company.thebrowser.dia"), byId("net.imput.helium")};
    ASSERT_EQ(BrowserScripts::browsers().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(BrowserScripts::readScriptText(browserAt(i)), expected[i]);
    }
}

TEST(BrowserScripts, RedirectOfOneTab) {
    EXPECT_EQ(
        BrowserScripts::redirectScriptText(browserAt(1), {{"tab id 12 of window id 345", "x"}}),
        "tell application id \"com.google.Chrome\"\n"
        "    set URL of tab id 12 of window id 345 to \"about:blank\"\n"
        "end tell");
}

D reply(std::vector<D> windows, std::vector<D> tabs, std::vector<D> urls) {
    return D::list(
        {D::list(std::move(windows)), D::list(std::move(tabs)), D::list(std::move(urls))});
}

TEST(BrowserScripts, ReplyParsing) {
    struct Case {
        const char* what;
        std::size_t browser;
        D reply;
        std::vector<ActiveTab> tabs;
    };
    const Case cases[] = {
        {"two windows by id",
         1,
         reply({D::int32(345), D::int32(346)}, {D::int32(12), D::int32(13)},
               {D::text("https://a.com/"), D::text("https://b.com/")}),
         {{"tab id 12 of window id 345", "https://a.com/"},
          {"tab id 13 of window id 346", "https://b.com/"}}},
        {"by index",
         0,
         reply({D::int32(345)}, {D::int16(2)}, {D::text("https://a.com/")}),
         {{"tab 2 of window id 345", "https://a.com/"}}},
        {"text ids escaped",
         2,
         reply({D::text("w\"1")}, {D::text("t\\2")}, {D::text("u")}),
         {{"tab id \"t\\\\2\" of window id \"w\\\"1\"", "u"}}},
        {"64-bit id as 32 bits",
         1,
         reply({D::int64(4294967297LL)}, {D::int64(-5)}, {D::text("u")}),
         {{"tab id -5 of window id 1", "u"}}},
        {"windows without literal or URL left out",
         1,
         reply({D::missingValue(), D::int32(2), D::int32(3)},
               {D::int32(1), D::int32(2), D::int32(3)},
               {D::text("a"), D::missingValue(), D::text("c")}),
         {{"tab id 3 of window id 3", "c"}}},
        {"lists of different lengths",
         1,
         reply({D::int32(1), D::int32(2)}, {D::int32(1)}, {D::text("a"), D::text("b")}),
         {}},
        {"two elements", 1, D::list({D::list({D::int32(1)}), D::list({D::int32(1)})}), {}},
        {"four elements",
         1,
         D::list(
             {D::list({D::int32(1)}), D::list({D::int32(1)}), D::list({D::text("a")}), D::list()}),
         {}},
        {"not running", 1, D::list(), {}},
        {"not a list", 1, D::text("oops"), {}},
        {"parts that are not lists", 1, D::list({D::int32(1), D::int32(1), D::text("a")}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BrowserScripts::parseReply(browserAt(c.browser), c.reply), c.tabs);
    }
}

} // namespace
} // namespace tolvin
