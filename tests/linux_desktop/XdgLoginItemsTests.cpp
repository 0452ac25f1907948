#include "Platform/Linux/Desktop/XdgLoginItems.h"
#include "Platform/Testing/FixedAppInfo.h"
#include "QtTestApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tolvin {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

class XdgLoginItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::qtApplication();
        root = fs::path(dir.path().toStdString());
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // A program whose path needs every kind of quoting.
        const fs::path folder = root / "Tools & \"Co\"";
        fs::create_directories(folder);
        program = folder / "100% focus $HOME `x` \\ 'app'";
        writeScript(program, "printf '%s' \"$0\" > \"$TOLVIN_TEST_MARKER\"");
    }

    fs::path entry() const { return root / "config" / "autostart" / "org.tolvin.Tolvin.desktop"; }

    // Runs the GLib reader; its output, or nothing when it refused the entry.
    std::optional<std::string> glib(const char* mode) {
        QProcess reader;
        reader.start(QString::fromUtf8(TOLVIN_DESKTOP_ENTRY_EXEC),
                     {QString::fromLatin1(mode), QString::fromStdString(entry().string())});
        EXPECT_TRUE(reader.waitForFinished(10000));
        if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
            ADD_FAILURE() << "GLib refused the entry: "
                          << reader.readAllStandardError().toStdString() << "\n"
                          << readAll(entry());
            return std::nullopt;
        }
        return reader.readAllStandardOutput().toStdString();
    }

    QTemporaryDir dir;
    fs::path root;
    fs::path program;
    tolvin::testing::FixedAppInfo appInfo;
};

TEST_F(XdgLoginItemsTest, GLibReadsTheExecBackAsTheProgramPathAndStartsIt) {
    TOLVIN_REQUIRE_COMPONENT(std::string(TOLVIN_DESKTOP_ENTRY_EXEC) != "",
                             "GLib's development files (libglib2.0-dev)");
    XdgLoginItems items(appInfo, program.string());
    EXPECT_EQ(items.status(), LoginItemStatus::NotRegistered);
    items.registerItem();
    EXPECT_EQ(items.status(), LoginItemStatus::Enabled);
    EXPECT_EQ(glib("argv"), program.string() + "\n");

    // GLib's launcher looks for the program before it turns "%%" into "%", so
    // the start itself is proven with a path that has every other quoting need.
    const fs::path plain = program.parent_path() / "focus $HOME `x` \\ 'app'";
    fs::copy_file(program, plain);
    XdgLoginItems(appInfo, plain.string()).registerItem();
    const fs::path marker = root / "started";
    ::setenv("TOLVIN_TEST_MARKER", marker.c_str(), 1);
    ASSERT_TRUE(glib("launch").has_value());
    EXPECT_TRUE(
        testing::pumpUntil([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
    EXPECT_EQ(readAll(marker), plain.string());
}

TEST_F(XdgLoginItemsTest, StatusFollowsTheEntrysSwitches) {
    const struct {
        const char* contents;
        LoginItemStatus expected;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=tolvin\n", LoginItemStatus::Enabled},
        {"[Desktop Entry]\nExec=tolvin\nHidden=true\n", LoginItemStatus::NotRegistered},
        {"[Desktop Entry]\nExec=tolvin\nHidden = true\n", LoginItemStatus::NotRegistered},
        {"[Desktop Entry]\nExec=tolvin\nHidden=false\n", LoginItemStatus::Enabled},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", LoginItemStatus::NotRegistered},
        {"[Desktop Entry]\nExec=tolvin\n[Desktop Action x]\nHidden=true\n",
         LoginItemStatus::Enabled},
    };
    XdgLoginItems items(appInfo, program.string());
    fs::create_directories(entry().parent_path());
    for (const auto& c : cases) {
        std::ofstream(entry()) << c.contents;
        EXPECT_EQ(items.status(), c.expected) << c.contents;
    }
}

TEST_F(XdgLoginItemsTest, RegisteringReplacesADisabledEntryAndUnregisteringRemovesIt) {
    XdgLoginItems items(appInfo, program.string());
    fs::create_directories(entry().parent_path());
    std::ofstream(entry()) << "[Desktop Entry]\nExec=old\nHidden=true\n";
    items.registerItem();
    EXPECT_EQ(items.status(), LoginItemStatus::Enabled);
    EXPECT_EQ(readAll(entry()).find("Hidden"), std::string::npos);
    items.unregisterItem();
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(items.status(), LoginItemStatus::NotRegistered);
    EXPECT_NO_THROW(items.unregisterItem());
}

TEST_F(XdgLoginItemsTest, FailuresAreThrownWithAReadableText) {
    // The configuration folder is a file: nothing can be made below it.
    std::ofstream(root / "config") << "not a folder";
    XdgLoginItems items(appInfo, program.string());
    try {
        items.registerItem();
        FAIL() << "expected an error";
    } catch (const LoginItemError& error) {
        EXPECT_NE(std::string(error.what()).find((root / "config").string()), std::string::npos)
            << error.what();
    }
    fs::remove(root / "config");
    fs::create_directories(entry() / "occupied");
    EXPECT_THROW(items.unregisterItem(), LoginItemError);
}

TEST_F(XdgLoginItemsTest, SettingsOpenTheDesktopsOwnToolElseTheFolder) {
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    const fs::path marker = root / "opened";
    for (const char* tool : {"gnome-session-properties", "xfce4-session-settings", "xdg-open"}) {
        writeScript(bin / tool, "echo \"${0##*/} $*\" > '" + marker.string() + "'");
    }
    const std::string savedPath = std::getenv("PATH");
    ::setenv("PATH", bin.c_str(), 1);
    XdgLoginItems items(appInfo, program.string());
    const auto opened = [&] {
        EXPECT_TRUE(
            testing::pumpUntil([&] { return fs::exists(marker) && fs::file_size(marker); }));
        const std::string line = readAll(marker);
        fs::remove(marker);
        return line;
    };

    ::setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    items.openLoginItemsSettings();
    EXPECT_EQ(opened(), "xfce4-session-settings \n");

    ::setenv("XDG_CURRENT_DESKTOP", "i3", 1);
    items.openLoginItemsSettings();
    EXPECT_EQ(opened(), "gnome-session-properties \n");

    fs::remove(bin / "gnome-session-properties");
    fs::remove(bin / "xfce4-session-settings");
    items.openLoginItemsSettings();
    const std::string line = opened();
    EXPECT_NE(line.find("xdg-open"), std::string::npos) << line;
    EXPECT_NE(line.find(entry().parent_path().string()), std::string::npos) << line;
    EXPECT_TRUE(fs::is_directory(entry().parent_path()));
    ::setenv("PATH", savedPath.c_str(), 1);
}

} // namespace
} // namespace tolvin
