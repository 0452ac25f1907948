// The application folders as the program reads them: once per turn of the
// event loop, over a temporary XDG tree.

#include "Platform/Linux/X11/TurnListedApplicationFolders.h"
#include "tests/linux_x11/XdgTree.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

std::string entry(const std::string& name, const std::string& icon) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\nIcon=" + icon + "\n";
}

} // namespace

TEST(TurnListedApplicationFolders, AnswersAsTheFoldersDoAndSeesChangesAtTheNextTurn) {
    XdgTree tree;
    tree.write(tree.home(), "notes.desktop", entry("Notes", "notes-icon"));
    tree.write(tree.usr(), "mail.desktop", entry("Mail", "mail-icon"));
    XdgApplicationFolders folders(tree.usr());
    TurnListedApplicationFolders listed(folders);
    const std::string home = listed.homeDirectoryForCurrentUser() + "/Applications";

    for (const std::string& path :
         {home, home + "/Notes.app", home + "/Mail.app",
          std::string("/System/Applications/Mail.app"), std::string("/Applications"),
          std::string("/Applications/X.app")}) {
        EXPECT_EQ(listed.fileExists(path), folders.fileExists(path)) << path;
    }
    EXPECT_EQ(listed.contentsOfDirectory(home), folders.contentsOfDirectory(home));
    ASSERT_NE(listed.entryAt(home + "/Notes.app"), nullptr);
    EXPECT_EQ(listed.entryAt(home + "/Notes.app")->string("Icon"), "notes-icon");
    EXPECT_EQ(listed.entryAt(home + "/Nothing.app"), nullptr);

    tree.write(tree.home(), "paint.desktop", entry("Paint", "paint-icon"));
    EXPECT_FALSE(listed.fileExists(home + "/Paint.app")) << "the same turn reads the same listing";
    QCoreApplication::processEvents();
    EXPECT_TRUE(listed.fileExists(home + "/Paint.app")) << "the next turn reads it again";
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
