#include "Platform/Linux/X11/ApplicationIcons.h"
#include "Platform/Linux/X11/X11Workspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "X11TestSupport.h"
#include "XdgTree.h"

#include <QCoreApplication>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace tolvin {
namespace {

using testing::TestClient;
using testing::waitUntil;
using testing::XdgTree;

class ApplicationIconsTest : public testing::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        workspace = std::make_unique<X11Workspace>();
        icons = std::make_unique<ApplicationIcons>(folders, workspace.get());
    }

    // A square picture of one colour, written into the tree.
    std::string picture(const std::string& name, QRgb colour) const {
        const auto path = xdg.usr() + "/" + name + ".png";
        std::filesystem::create_directories(xdg.usr());
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(QString::fromStdString(path));
        return path;
    }
    static QRgb colourOf(const QIcon& icon, int size) {
        const auto image = icon.pixmap(size, size).toImage();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
    }

    testing::TestPlatform platform;
    XdgTree xdg;
    XdgApplicationFolders folders{xdg.usr()};
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<ApplicationIcons> icons;
};

TEST_F(ApplicationIconsTest, AnInstalledEntryGivesItsIconAndTheFirstFolderWins) {
    xdg.write(xdg.local(), "paint.desktop",
              XdgTree::app("Paint", "Icon=" + picture("red", 0xffff0000) + "\n"));
    xdg.write(xdg.home(), "paint-home.desktop",
              XdgTree::app("Paint", "Icon=" + picture("blue", 0xff0000ff) + "\n"));
    xdg.write(xdg.home(), "draw.desktop",
              XdgTree::app("Draw", "Icon=" + picture("green", 0xff00ff00) + "\n"));
    xdg.write(xdg.usr(), "broken-icon.desktop", XdgTree::app("Broken", "Icon=/no/such.png\n"));
    xdg.write(xdg.usr(), "pixmap.desktop", XdgTree::app("Pixmap", "Icon=pix.png\n"));
    std::filesystem::create_directories(xdg.usr() + "/pixmaps");
    std::filesystem::copy(picture("pix", 0xffffff00), xdg.usr() + "/pixmaps/pix.png");

    EXPECT_EQ(colourOf(icons->iconForDisplayName("Paint", 32), 32), 0xffff0000u);
    EXPECT_EQ(colourOf(icons->iconForDisplayName("Draw", 32), 32), 0xff00ff00u);
    EXPECT_EQ(colourOf(icons->iconForDisplayName("Pixmap", 32), 32), 0xffffff00u);
    EXPECT_TRUE(icons->iconForDisplayName("Broken", 32).isNull());
    EXPECT_TRUE(icons->iconForDisplayName("Nowhere", 32).isNull());
    EXPECT_TRUE(icons->iconForDisplayName("", 32).isNull());
}

TEST_F(ApplicationIconsTest, ARunningApplicationGivesItsEntrysIconElseItsWindowIcon) {
    xdg.write(xdg.usr(), "known.desktop",
              XdgTree::app("Known", "NoDisplay=true\nStartupWMClass=KnownClass\nIcon=" +
                                        picture("cyan", 0xff00ffff) + "\n"));
    TestClient known({"--class", "known,KnownClass", "--icon"});
    TestClient unknown({"--class", "unknown,UnknownClass", "--icon"});
    ASSERT_TRUE(known.started() && unknown.started());
    ASSERT_TRUE(waitUntil([&] {
        int found = 0;
        for (const auto& app : workspace->runningApplications()) {
            found += app->processIdentifier() == known.pid() ||
                     app->processIdentifier() == unknown.pid();
        }
        return found == 2;
    }));
    // NoDisplay keeps it out of the folders, so the running application answers.
    EXPECT_EQ(colourOf(icons->iconForDisplayName("Known", 32), 32), 0xff00ffffu);
    // The window icon: 16 red, 32 green, 64 blue; the largest that fits.
    const struct {
        int size;
        QRgb colour;
        int side;
    } cases[] = {
        {32, 0xff00ff00, 32}, {20, 0xffff0000, 16}, {100, 0xff0000ff, 64}, {8, 0xffff0000, 16}};
    for (const auto& c : cases) {
        const auto icon = icons->iconForDisplayName("UnknownClass", c.size);
        ASSERT_FALSE(icon.isNull()) << c.size;
        EXPECT_EQ(icon.availableSizes().value(0), QSize(c.side, c.side)) << c.size;
        EXPECT_EQ(colourOf(icon, c.side), c.colour) << c.size;
    }
}

} // namespace
} // namespace tolvin
