#include "Platform/Linux/X11/DesktopEntry.h"
#include "Platform/Linux/X11/DesktopEntryMatcher.h"
#include "Platform/Linux/X11/WindowIcon.h"

#include <gtest/gtest.h>
#include <memory>

namespace tolvin {
namespace {

TEST(DesktopEntry, ParsesWellFormedFilesAndRefusesBrokenOnes) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nName=A\n", true},
        {"\xEF\xBB\xBF# comment\n\n[Desktop Entry]\r\nName = A\r\n[Desktop Action new]\nName=B\n",
         true},
        {"Name=A\n[Desktop Entry]\n", false},                  // key before any group
        {"[Other]\nName=A\n[Desktop Entry]\n", false},         // wrong first group
        {"[Desktop Entry]\nName A\n", false},                  // neither group nor key
        {"[Desktop Entry]\nName=A\n[Desktop Entry]\n", false}, // repeated group
        {"[Desktop Entry\nName=A\n", false},                   // unterminated header
        {"[Desktop Entry]\nNa]me=A\n", false},                 // invalid key
        {"[Desktop Entry]\nX_Odd.Key=1\nIcon[$e]=x\n", true},
        {"[Desktop Entry]\nName[de=A\n", false},     // unterminated locale
        {"[Desktop Entry]\nName=\xC3\x28\n", false}, // not UTF-8
        {"", false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DesktopEntry::parse(c.text, &error).has_value(), c.ok) << c.text << error;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
}

TEST(DesktopEntry, UnescapesValuesAndSplitsLists) {
    const auto entry = DesktopEntry::parse("[Desktop Entry]\n"
                                           "Comment=  a\\sb\\tc\\nd\\\\e\\;f \n"
                                           "Keywords=one;two\\;three;\\\\;;\n"
                                           "NoDisplay=true\nHidden=True\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->string("Comment"), "a b\tc\nd\\e\\;f ");
    EXPECT_EQ(entry->stringList("Keywords"),
              (std::vector<std::string>{"one", "two;three", "\\", ""}));
    EXPECT_TRUE(entry->boolean("NoDisplay"));
    EXPECT_FALSE(entry->boolean("Hidden")); // only "true" is true
    EXPECT_FALSE(entry->boolean("Missing"));
}

TEST(DesktopEntry, PicksTheMostSpecificLocaleKey) {
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nName=Plain\n"
                                           "Name[de_DE@euro]=DE euro\nName[de_DE]=DE\n"
                                           "Name[de]=de\nName[sr@latin]=sr latin\nName[sr]=sr\n");
    ASSERT_TRUE(entry);
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8@euro", "DE euro"},
        {"de_DE.UTF-8", "DE"},
        {"de_AT", "de"},
        {"de", "de"},
        {"sr_RS@latin", "sr latin"},
        {"sr_RS", "sr"},
        {"fr_FR", "Plain"},
        {"C", "Plain"},
        {"", "Plain"},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(entry->localeString("Name", locale), expected) << locale;
    }
}

TEST(DesktopEntry, FindsTheProgramOfExec) {
    const std::pair<const char*, const char*> cases[] = {
        {"Exec=/usr/bin/app %U", "/usr/bin/app"},
        {"Exec=  app", "app"},
        {R"(Exec="/opt/My App/run \\"x\\"" --flag)", "/opt/My App/run \"x\""},
    };
    for (const auto& [line, program] : cases) {
        const auto entry = DesktopEntry::parse(std::string("[Desktop Entry]\n") + line + "\n");
        ASSERT_TRUE(entry) << line;
        EXPECT_EQ(entry->execProgram(), program) << line;
    }
}

TEST(DesktopEntry, HonoursOnlyShowInAndNotShowIn) {
    struct Case {
        const char* keys;
        std::vector<std::string> desktops;
        bool shown;
    };
    const Case cases[] = {
        {"", {}, true},
        {"OnlyShowIn=GNOME;XFCE;\n", {"XFCE"}, true},
        {"OnlyShowIn=GNOME;\n", {"ubuntu", "GNOME"}, true},
        {"OnlyShowIn=GNOME;\n", {"KDE"}, false},
        {"OnlyShowIn=GNOME;\n", {}, false},
        {"NotShowIn=KDE;\n", {"KDE"}, false},
        {"NotShowIn=KDE;\n", {"XFCE"}, true},
        {"NotShowIn=KDE;\n", {}, true},
    };
    for (const auto& c : cases) {
        const auto entry = DesktopEntry::parse(std::string("[Desktop Entry]\n") + c.keys);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->isShownIn(c.desktops), c.shown) << c.keys;
    }
}

DesktopEntryCatalog::Item item(const std::string& id, const std::string& body) {
    auto entry = DesktopEntry::parse("[Desktop Entry]\nType=Application\n" + body);
    EXPECT_TRUE(entry) << body;
    return {id, "/apps/" + id, "/usr/share", std::make_shared<const DesktopEntry>(*entry)};
}

TEST(DesktopEntryMatcher, NamesRunningApplicationsAfterTheirEntries) {
    const std::vector<DesktopEntryCatalog::Item> items{
        item("org.example.Editor.desktop", "Name=Editor\nName[de]=Bearbeiter\nExec=editor %F\n"),
        item("wm.desktop", "Name=By Class\nStartupWMClass=Special\nExec=other\n"),
        item("special.desktop", "Name=By Id\nExec=other\n"),
        item("tool.desktop", "Name=Tool\nExec=\"/opt/the tool/tool-bin\" --x\nNoDisplay=true\n"),
        item("gone.desktop", "Name=Gone\nHidden=true\nStartupWMClass=Gone\n"),
        item("chromium.desktop", "Name=Chromium\nExec=/usr/bin/chromium %U\n"),
        item("net.imput.helium.desktop", "Name=Helium\nExec=helium\n"),
        item("google-chrome.desktop", "Name=Google Chrome\nExec=/usr/bin/google-chrome-stable\n"),
    };
    struct Case {
        std::optional<std::string> instance, cls;
        std::vector<std::string> exes;
        std::optional<std::string> name, identifier;
    };
    const Case cases[] = {
        {"special", "Special", {}, "By Class", "wm"}, // StartupWMClass before the id
        {"editor", "org.example.editor", {}, "Bearbeiter", "org.example.Editor"}, // id, any case
        {"x", "Unknown", {"tool-bin"}, "Tool", "tool"}, // the executable; NoDisplay names
        {"gone", "Gone", {}, "Gone", std::nullopt},     // Hidden entries are deleted
        {"chromium", "Chromium", {}, "Chromium", "com.google.Chrome"},
        {"google-chrome", "Google-chrome", {}, "Google Chrome", "com.google.Chrome"},
        {"helium", "Helium", {}, "Helium", "net.imput.helium"},
        {"org.chromium.Chromium",
         "org.chromium.Chromium",
         {},
         "org.chromium.Chromium",
         "com.google.Chrome"}, // no entry: the class and alias
        {"xterm", "XTerm", {"xterm"}, "XTerm", std::nullopt},
        {std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto naming =
            DesktopEntryMatcher::resolve(items, {c.instance, c.cls, c.exes}, "de_DE");
        EXPECT_EQ(naming.localizedName, c.name) << c.cls.value_or("-");
        EXPECT_EQ(naming.bundleIdentifier, c.identifier) << c.cls.value_or("-");
    }
}

TEST(WindowIcon, ChoosesTheLargestFittingImageAndStopsAtLyingSizes) {
    // 2×2 of 1s, 4×4 of 2s, then an image that claims more pixels than remain.
    std::vector<std::uint32_t> v{2, 2};
    v.insert(v.end(), 4, 1);
    v.insert(v.end(), {4, 4});
    v.insert(v.end(), 16, 2);
    v.insert(v.end(), {100000, 100000, 9});
    struct Case {
        std::size_t count;
        int size;
        int expectedWidth; // 0: none
    };
    const Case cases[] = {
        {v.size(), 4, 4}, {v.size(), 64, 4}, {v.size(), 3, 2}, {v.size(), 1, 2},
        {6, 64, 2},       {5, 64, 0},        {1, 64, 0},       {0, 64, 0},
    };
    for (const auto& c : cases) {
        const auto icon = WindowIcon::select(v.data(), c.count, c.size);
        EXPECT_EQ(icon ? icon->width : 0, c.expectedWidth) << c.count << " " << c.size;
        if (icon) {
            EXPECT_EQ(icon->pixels.size(), std::size_t(icon->width * icon->height));
        }
    }
    const std::uint32_t zero[] = {0, 5, 1, 1};
    EXPECT_FALSE(WindowIcon::select(zero, 4, 16));
    EXPECT_FALSE(WindowIcon::select(nullptr, 0, 16));
}

} // namespace
} // namespace tolvin
