#include "Platform/Linux/Desktop/QtAppInfo.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tolvin {
namespace {

TEST(QtAppInfoTest, CompiledInIdentityAndVersion) {
    QtAppInfo info;
    EXPECT_EQ(info.bundleIdentifier(), "org.tolvin.Tolvin");
    EXPECT_EQ(info.infoValue(kShortVersionInfoKey), TOLVIN_EXPECTED_VERSION);
    EXPECT_EQ(info.infoValue("NoSuchKey"), std::nullopt);
    EXPECT_EQ(info.processIdentifier(), ::getpid());
    EXPECT_EQ(info.processName(), "linux_desktop_basics");
}

TEST(QtAppInfoTest, FindsResourcesBesideTheInstalledProgram) {
    QtAppInfo info;
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    const auto folder =
        program.parent_path() / ".." / "share" / "tolvin" / ("Probe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "tone.wav") << "x";

    const auto found = info.resourcePath("tone", "wav", folder.filename().string());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(found.has_value());
    const auto expected =
        (program.parent_path().parent_path() / "share" / "tolvin" / folder.filename() / "tone.wav")
            .string();
    EXPECT_EQ(*found, expected);
    EXPECT_EQ(info.resourcePath("tone", "wav", folder.filename().string()), std::nullopt);
    EXPECT_EQ(info.resourcePath("", "", ""), std::nullopt);
}

} // namespace
} // namespace tolvin
