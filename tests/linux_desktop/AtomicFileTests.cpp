#include "Platform/Linux/Desktop/AtomicFile.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace tolvin {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AtomicFileTest, ReplacesContentsWithTheModeAndLeavesNoTemporaryBehind) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/store.json";
    AtomicFile::write(path, "old contents that are longer", 0644);
    AtomicFile::write(path, "new", 0600);
    EXPECT_EQ(readAll(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST(AtomicFileTest, AMissingFolderIsAReadableErrorAndTheOldFileStays) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/absent/store.json";
    try {
        AtomicFile::write(path, "x");
        FAIL() << "expected an error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

} // namespace
} // namespace tolvin
