#include "Platform/Linux/Core/FileDefaults.h"
#include "Platform/Testing/RecordingLog.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tolvin;
using namespace tolvin::testing;
namespace fs = std::filesystem;

namespace {
class FileDefaultsTest : public ::testing::Test {
protected:
    FileDefaultsTest() {
        std::string pattern = (fs::temp_directory_path() / "tolvin-defaults-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        folder = root + "/config/tolvin";
    }
    ~FileDefaultsTest() override { fs::remove_all(root); }

    std::string fileContent() const {
        std::ifstream in(folder + "/defaults.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root;
    std::string folder;
    RecordingLog log;
};

mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}
} // namespace

TEST_F(FileDefaultsTest, EveryTypeRoundTripsThroughTheFile) {
    const std::pair<const char*, DefaultsValue> values[] = {
        {"bool", true},
        {"integer", std::int64_t{-9007199254740993}},
        {"double", 0.1},
        {"infinite", -HUGE_VAL},
        {"text", std::string("caf\xC3\xA9 \"quoted\"")},
        {"data", Data{0x00, 0xFF, 0x10, 0x7B}},
        {"empty data", Data{}},
        {"one byte", Data{0x41}},
        {"two bytes", Data{0x41, 0x42}},
    };
    {
        FileDefaults defaults(folder, &log);
        for (const auto& [key, value] : values) {
            defaults.set(key, value);
        }
    }
    FileDefaults reread(folder, &log);
    for (const auto& [key, value] : values) {
        EXPECT_EQ(reread.object(key), value) << key;
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(FileDefaultsTest, PrivateModesAndAtomicReplacement) {
    ::umask(022);
    FileDefaults defaults(folder, &log);
    EXPECT_FALSE(fs::exists(folder)); // nothing written until the first change
    defaults.set("a", std::string("1"));
    defaults.set("b", std::string("2"));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder + "/defaults.json"), 0600u);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"defaults.json"}); // no temporary left
    const auto parsed = FileDefaults::parse(fileContent());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->size(), 2u);
}

TEST_F(FileDefaultsTest, AFailedWriteLeavesTheOldFileWholeAndIsLogged) {
    FileDefaults defaults(folder, &log);
    defaults.set("history", Data(1000, 0x41));
    const std::string before = fileContent();

    // A file-size limit makes the next write fail half-way, for root as well.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    defaults.set("history", Data(100000, 0x42));
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(fileContent(), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"defaults.json"});
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back().category, "Defaults");
    // The value lives on in memory, and the next good write stores it.
    EXPECT_EQ(defaults.dataForKey("history")->size(), 100000u);
    defaults.set("other", true);
    EXPECT_EQ(FileDefaults(folder).dataForKey("history")->size(), 100000u);
}

TEST_F(FileDefaultsTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string cases[] = {
        "{not json",
        R"({"a": {"type": "bool", "value": 1}})",
        R"({"a": {"type": "data", "value": "QQ="}})",
        R"({"a": {"type": "colour", "value": "red"}})",
        R"(["a"])",
    };
    for (const auto& content : cases) {
        fs::remove_all(root + "/config");
        fs::create_directories(folder);
        std::ofstream(folder + "/defaults.json") << content;
        RecordingLog caseLog;
        FileDefaults defaults(folder, &caseLog);
        EXPECT_FALSE(defaults.hasStoredValue("a")) << content;
        ASSERT_EQ(caseLog.errors.size(), 1u) << content;
        const auto names = folderEntries();
        ASSERT_EQ(names.size(), 1u) << content;
        EXPECT_EQ(names[0].rfind("defaults.json.unreadable-", 0), 0u) << names[0];

        defaults.set("b", true);
        std::ifstream aside(folder + "/" + names[0]);
        std::stringstream kept;
        kept << aside.rdbuf();
        EXPECT_EQ(kept.str(), content);
        EXPECT_EQ(folderEntries().size(), 2u);
    }
}

TEST_F(FileDefaultsTest, RegisteredDefaultsObserversAndRemoval) {
    FileDefaults defaults(folder, &log);
    defaults.registerDefaults({{"soundVolume", 0.8}});
    int changes = 0;
    double seen = -1;
    auto subscription = defaults.observe("soundVolume", [&] {
        ++changes;
        seen = defaults.doubleForKey("soundVolume");
    });
    defaults.set("soundVolume", 0.2);
    EXPECT_EQ(seen, 0.2);
    defaults.remove("soundVolume");
    EXPECT_EQ(seen, 0.8);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(FileDefaults(folder).object("soundVolume")); // registered values stay in memory
}

TEST(FileDefaultsFolder, FollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(FileDefaults::standardFolder(), "/tmp/somewhere/tolvin");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    const char* home = std::getenv("HOME");
    EXPECT_EQ(FileDefaults::standardFolder(), std::string(home ? home : "") + "/.config/tolvin");
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}
