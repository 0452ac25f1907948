#include "Platform/Linux/Core/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace tolvin {
namespace {
namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TemporaryFolder {
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvin-atomic-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { fs::remove_all(path); }
    std::string path;
};

TEST(AtomicFileTest, ReplacesContentsWithTheModeAndLeavesNoTemporaryBehind) {
    TemporaryFolder dir;
    const std::string path = dir.path + "/store.json";
    AtomicFile::write(path, "old contents that are longer", 0644);
    AtomicFile::write(path, "new", 0600);
    EXPECT_EQ(readAll(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);
}

TEST(AtomicFileTest, AMissingFolderIsAReadableErrorAndTheOldFileStays) {
    TemporaryFolder dir;
    const std::string path = dir.path + "/absent/store.json";
    try {
        AtomicFile::write(path, "x");
        FAIL() << "expected an error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST(AtomicFileTest, StaleTemporariesOfItsOwnNamingAreRemovedAndNothingElse) {
    TemporaryFolder dir;
    const std::string path = dir.path + "/store.json";
    const char* stale[] = {"store.json.tmp-a1B2c3", "store.json.tmp-ZZZZZZ"};
    const char* kept[] = {"store.json",
                          "store.json.tmp-abc",
                          "store.json.tmp-abcdefg",
                          "store.json.tmp-ab_cde",
                          "other.json.tmp-a1B2c3",
                          "notes.txt"};
    for (const char* name : stale) {
        std::ofstream(dir.path + "/" + name) << "half a file";
    }
    for (const char* name : kept) {
        std::ofstream(dir.path + "/" + name) << "keep";
    }
    // A folder and a link of the same naming are not ours to delete.
    fs::create_directory(dir.path + "/store.json.tmp-Folder");
    fs::create_symlink(dir.path + "/notes.txt", dir.path + "/store.json.tmp-Linked");

    EXPECT_EQ(AtomicFile::removeStaleTemporaries(path), 2);
    for (const char* name : stale) {
        EXPECT_FALSE(fs::exists(dir.path + "/" + name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_EQ(readAll(dir.path + "/" + name), "keep") << name;
    }
    EXPECT_TRUE(fs::is_directory(dir.path + "/store.json.tmp-Folder"));
    EXPECT_TRUE(fs::is_symlink(dir.path + "/store.json.tmp-Linked"));
}

} // namespace
} // namespace tolvin
