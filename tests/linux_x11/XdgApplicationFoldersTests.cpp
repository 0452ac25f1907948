#include "Platform/Linux/X11/XdgApplicationFolders.h"
#include "Platform/Testing/TestPlatform.h"
#include "XdgTree.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tolvin {
namespace {

using testing::XdgTree;

class XdgApplicationFoldersTest : public ::testing::Test {
protected:
    std::vector<std::string> list(const std::string& folder) {
        auto names =
            folders.contentsOfDirectory(folder).value_or(std::vector<std::string>{"<none>"});
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string homeApps() const { return folders.homeDirectoryForCurrentUser() + "/Applications"; }

    testing::TestPlatform platform;
    XdgTree xdg;
    XdgApplicationFolders folders{xdg.usr(), &platform.log};
};

using Names = std::vector<std::string>;

TEST_F(XdgApplicationFoldersTest, MapsTheXdgFoldersOntoTheThreeApplicationFolders) {
    xdg.write(xdg.usr(), "files.desktop", XdgTree::app("Files"));
    xdg.write(xdg.local(), "local-tool.desktop", XdgTree::app("Local Tool"));
    xdg.write(xdg.home(), "mine.desktop", XdgTree::app("Mine"));
    EXPECT_EQ(list("/Applications"), Names{"Local Tool.app"});
    EXPECT_EQ(list("/System/Applications"), Names{"Files.app"});
    EXPECT_EQ(list(homeApps()), Names{"Mine.app"});
    EXPECT_EQ(list(homeApps() + "/"), Names{"Mine.app"});

    EXPECT_TRUE(folders.fileExists("/System/Applications/Files.app"));
    EXPECT_TRUE(folders.fileExists(homeApps() + "/Mine.app"));
    EXPECT_TRUE(folders.fileExists("/Applications"));
    EXPECT_FALSE(folders.fileExists("/Applications/Files.app"));
    EXPECT_FALSE(folders.fileExists("/System/Applications/Files"));
    EXPECT_FALSE(folders.fileExists("/System/Applications/.app"));
    // Paths outside the three folders are the file system's.
    EXPECT_TRUE(folders.fileExists(xdg.usr() + "/applications/files.desktop"));
    EXPECT_EQ(folders.contentsOfDirectory(xdg.usr() + "/applications"), Names{"files.desktop"});
}

TEST_F(XdgApplicationFoldersTest, AFolderWithoutItsXdgFolderCannotBeListed) {
    xdg.write(xdg.usr(), "files.desktop", XdgTree::app("Files"));
    EXPECT_EQ(folders.contentsOfDirectory(homeApps()), std::nullopt);
    EXPECT_EQ(folders.contentsOfDirectory("/Applications"), std::nullopt);
    EXPECT_FALSE(folders.fileExists("/Applications"));
    std::filesystem::create_directories(xdg.home() + "/applications");
    EXPECT_EQ(folders.contentsOfDirectory(homeApps()), Names{});
}

TEST_F(XdgApplicationFoldersTest, ListsOnlyShownApplications) {
    ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    const std::pair<const char*, std::string> entries[] = {
        {"shown.desktop", XdgTree::app("Shown")},
        {"nodisplay.desktop", XdgTree::app("NoDisplay", "NoDisplay=true\n")},
        {"hidden.desktop", XdgTree::app("Hidden", "Hidden=true\n")},
        {"gnome-only.desktop", XdgTree::app("GNOME Only", "OnlyShowIn=GNOME;\n")},
        {"kde-only.desktop", XdgTree::app("KDE Only", "OnlyShowIn=KDE;\n")},
        {"not-gnome.desktop", XdgTree::app("Not GNOME", "NotShowIn=GNOME;\n")},
        {"not-kde.desktop", XdgTree::app("Not KDE", "NotShowIn=KDE;\n")},
        {"link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n"},
        {"readme.txt", XdgTree::app("Not An Entry")},
        {"sub/nested.desktop", XdgTree::app("Nested")},
        {"twin.desktop", XdgTree::app("Shown")},
    };
    for (const auto& [file, text] : entries) {
        xdg.write(xdg.usr(), file, text);
    }
    EXPECT_EQ(list("/System/Applications"),
              (Names{"GNOME Only.app", "Nested.app", "Not KDE.app", "Shown.app"}));
}

TEST_F(XdgApplicationFoldersTest, TheFirstFolderHoldingADesktopIdWins) {
    xdg.write(xdg.usr(), "editor.desktop", XdgTree::app("Editor"));
    xdg.write(xdg.local(), "editor.desktop", XdgTree::app("Editor (local build)"));
    xdg.write(xdg.usr(), "viewer.desktop", XdgTree::app("Viewer"));
    xdg.write(xdg.home(), "viewer.desktop", XdgTree::app("Viewer", "Hidden=true\n"));
    xdg.write(xdg.usr(), "kde/konsole.desktop", XdgTree::app("Konsole"));
    xdg.write(xdg.home(), "kde-konsole.desktop", XdgTree::app("My Konsole"));
    xdg.write(xdg.usr(), "player.desktop", XdgTree::app("Player"));
    xdg.write(xdg.home(), "player.desktop", XdgTree::app("Player"));

    EXPECT_EQ(list("/Applications"), Names{"Editor (local build).app"});
    EXPECT_EQ(list("/System/Applications"), Names{});
    // A Hidden entry deletes the application of that id; the same name in
    // two folders under two ids is listed in both.
    EXPECT_EQ(list(homeApps()), (Names{"My Konsole.app", "Player.app"}));
}

TEST_F(XdgApplicationFoldersTest, ListsTheLocalisedName) {
    xdg.write(xdg.usr(), "files.desktop",
              XdgTree::app("Files", "Name[de]=Dateien\nName[de_CH]=Dateie\nName[fr]=Fichiers\n"));
    const struct {
        const char* lang;
        const char* messages;
        const char* all;
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, "Dateien.app"},
        {"de_CH.UTF-8", nullptr, nullptr, "Dateie.app"},
        {"de_DE.UTF-8", "fr_FR.UTF-8", nullptr, "Fichiers.app"},
        {"de_DE.UTF-8", "fr_FR.UTF-8", "C", "Files.app"},
        {"pt_BR.UTF-8", nullptr, nullptr, "Files.app"},
    };
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        c.messages ? ::setenv("LC_MESSAGES", c.messages, 1) : ::unsetenv("LC_MESSAGES");
        c.all ? ::setenv("LC_ALL", c.all, 1) : ::unsetenv("LC_ALL");
        EXPECT_EQ(list("/System/Applications"), Names{c.expected}) << c.lang;
        EXPECT_TRUE(folders.fileExists(std::string("/System/Applications/") + c.expected));
    }
}

TEST_F(XdgApplicationFoldersTest, SkipsAndLogsBrokenEntriesOnce) {
    xdg.write(xdg.usr(), "good.desktop", XdgTree::app("Good"));
    xdg.write(xdg.usr(), "garbage.desktop", "this is not a desktop entry\n");
    xdg.write(xdg.usr(), "noname.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    xdg.write(xdg.usr(), "notype.desktop", "[Desktop Entry]\nName=No Type\n");
    xdg.write(xdg.usr(), "binary.desktop", std::string("[Desktop Entry]\nName=\xff\xfe\0x", 25));
    xdg.write(xdg.usr(), "huge.desktop", XdgTree::app("Huge") + std::string(2 << 20, '#'));
    // A broken override leaves the id to the next folder.
    xdg.write(xdg.usr(), "editor.desktop", XdgTree::app("Editor"));
    xdg.write(xdg.home(), "editor.desktop", "[Desktop Entry\n");

    EXPECT_EQ(list("/System/Applications"), (Names{"Editor.app", "Good.app"}));
    EXPECT_EQ(list(homeApps()), Names{});
    EXPECT_EQ(platform.log.errors.size(), 6u);
    for (const auto& e : platform.log.errors) {
        EXPECT_EQ(e.category, "ApplicationFolders");
    }
    list("/System/Applications");
    EXPECT_EQ(platform.log.errors.size(), 6u) << "each broken file is logged once";
}

TEST_F(XdgApplicationFoldersTest, SeesEntriesThatChange) {
    const auto path = xdg.write(xdg.usr(), "app.desktop", XdgTree::app("Before"));
    EXPECT_EQ(list("/System/Applications"), Names{"Before.app"});
    xdg.write(xdg.usr(), "app.desktop", XdgTree::app("After, renamed"));
    EXPECT_EQ(list("/System/Applications"), Names{"After, renamed.app"});
    std::filesystem::remove(path);
    EXPECT_EQ(list("/System/Applications"), Names{});
}

} // namespace
} // namespace tolvin
