#include "Platform/Linux/Core/FileDefaults.h"
#include "Platform/Testing/MemoryDefaults.h"
#include "Platform/Testing/RecordingLog.h"
#include "Platform/Testing/VirtualRunLoop.h"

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
        // Numbers beyond a double's range, read or only stepped over.
        R"({"a": {"type": "double", "value": 1e500}})",
        R"({"a": {"type": "bool", "value": true, "later": [-1E400]}})",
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

namespace {
// Counts the stores the file store makes.
class CountingFileDefaults : public FileDefaults {
public:
    using FileDefaults::FileDefaults;
    int stores = 0;

protected:
    bool store(const std::map<std::string, DefaultsValue>& values) override {
        ++stores;
        return FileDefaults::store(values);
    }
};

// The one implementation of the semantics, over each of its two backings.
class DefaultsSemanticsTest : public FileDefaultsTest, public ::testing::WithParamInterface<bool> {
protected:
    bool file() const { return GetParam(); }
    StoredDefaults& open(RunLoop* runLoop = nullptr) {
        if (file()) {
            auto defaults = std::make_unique<CountingFileDefaults>(folder, &log, runLoop);
            m_fileStores = &defaults->stores;
            m_defaults = std::move(defaults);
        } else {
            auto defaults = std::make_unique<MemoryDefaults>(runLoop);
            m_memoryStores = &defaults->storeCount;
            m_defaults = std::move(defaults);
        }
        return *m_defaults;
    }
    int stores() const { return file() ? *m_fileStores : *m_memoryStores; }

    SettableClock clock;
    VirtualRunLoop runLoop{clock};

private:
    std::unique_ptr<StoredDefaults> m_defaults;
    int* m_fileStores = nullptr;
    int* m_memoryStores = nullptr;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Backings, DefaultsSemanticsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(DefaultsSemanticsTest, RemovingAKeyThatHoldsNoStoredValueChangesNothing) {
    StoredDefaults& defaults = open();
    defaults.registerDefaults({{"soundVolume", 0.8}});
    int changes = 0;
    auto volume = defaults.observe("soundVolume", [&] { ++changes; });
    auto never = defaults.observe("neverStored", [&] { ++changes; });
    defaults.remove("neverStored");
    defaults.remove("soundVolume"); // only registered
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stores(), 0);

    defaults.set("soundVolume", 0.2);
    defaults.remove("soundVolume");
    defaults.remove("soundVolume");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(stores(), 2);
    EXPECT_EQ(defaults.doubleForKey("soundVolume"), 0.8);
}

TEST_P(DefaultsSemanticsTest, TheChangesOfOneRunLoopTurnAreOneStore) {
    StoredDefaults& defaults = open(&runLoop);
    std::vector<std::string> heard;
    auto a = defaults.observe(
        "a", [&] { heard.push_back("a=" + std::to_string(defaults.integerForKey("a"))); });
    auto b = defaults.observe("b", [&] { heard.push_back("b"); });
    defaults.set("a", std::int64_t{1});
    defaults.set("b", true);
    defaults.set("a", std::int64_t{2});
    defaults.remove("b");
    // Reads and observers see each change at once; the backing has none yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"a=1", "b", "a=2", "b"}));
    EXPECT_EQ(defaults.integerForKey("a"), 2);
    EXPECT_EQ(stores(), 0);
    runLoop.runPending();
    EXPECT_EQ(stores(), 1);
    if (file()) {
        EXPECT_EQ(FileDefaults(folder).integerForKey("a"), 2);
        EXPECT_FALSE(FileDefaults(folder).hasStoredValue("b"));
    }
    runLoop.runPending();
    EXPECT_EQ(stores(), 1); // nothing changed since

    // synchronize() stores now, and the turn's end then has nothing left to store.
    defaults.set("a", std::int64_t{3});
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(stores(), 2);
    runLoop.runPending();
    EXPECT_EQ(stores(), 2);
}

TEST_F(FileDefaultsTest, ChangesStillPendingAreWrittenWhenTheStoreCloses) {
    SettableClock clock;
    VirtualRunLoop runLoop(clock);
    {
        FileDefaults defaults(folder, &log, &runLoop);
        defaults.set("a", std::string("kept"));
    }
    EXPECT_EQ(FileDefaults(folder).stringForKey("a"), "kept");
    runLoop.runPending(); // the posted store of a closed store does nothing
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(FileDefaultsTest, TemporaryFilesOfKilledSavesAreRemovedWhenTheStoreOpens) {
    fs::create_directories(folder);
    std::ofstream(folder + "/defaults.json") << R"({"a":{"type":"bool","value":true}})";
    const char* stale[] = {".defaults.json.Ab12Cd", "defaults.json.tmp-xY7z9Q"};
    const char* others[] = {"defaults.json", "defaults.json.unreadable-20261219T033600Z",
                            ".defaults.json.bak", "defaults.json.tmp-short", "notes.txt"};
    for (const char* name : stale) {
        std::ofstream(folder + "/" + name) << "{\"half\":";
    }
    for (const char* name : others) {
        if (!fs::exists(folder + "/" + name)) {
            std::ofstream(folder + "/" + name) << "mine";
        }
    }
    FileDefaults defaults(folder, &log);
    EXPECT_TRUE(defaults.boolForKey("a"));
    std::vector<std::string> expected(std::begin(others), std::end(others));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(), expected);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(FileDefaultsTest, FoldersThatExistKeepTheirModes) {
    for (const mode_t mode : {0755, 0750, 0500}) {
        fs::remove_all(root + "/config");
        fs::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        FileDefaults(folder, &log).set("a", true);
        EXPECT_EQ(modeOf(folder), mode) << std::oct << mode;
    }
    // A folder that is a link: its target is left as it is, and so is the link.
    fs::remove_all(root + "/config");
    fs::create_directories(root + "/elsewhere");
    ::chmod((root + "/elsewhere").c_str(), 0755);
    fs::create_directories(root + "/config");
    fs::create_directory_symlink(root + "/elsewhere", folder);
    FileDefaults(folder, &log).set("a", true);
    EXPECT_EQ(modeOf(root + "/elsewhere"), 0755u);
    EXPECT_TRUE(fs::is_symlink(folder));
    EXPECT_TRUE(FileDefaults(folder).boolForKey("a"));
}

TEST_F(FileDefaultsTest, ALinkedFileIsWrittenThroughToItsTargetInTheTargetsFolder) {
    struct Case {
        const char* what;
        std::string link;  // as written in the link
        bool targetExists; // else the link dangles until the first write
    };
    const Case cases[] = {
        {"absolute", root + "/dotfiles/tolvin.json", true},
        {"relative", "../../dotfiles/tolvin.json", true},
        {"dangling", root + "/dotfiles/tolvin.json", false},
    };
    const std::string target = root + "/dotfiles/tolvin.json";
    for (const auto& c : cases) {
        fs::remove_all(root + "/config");
        fs::remove_all(root + "/dotfiles");
        fs::create_directories(folder);
        fs::create_directories(root + "/dotfiles");
        if (c.targetExists) {
            std::ofstream(target) << R"({"old":{"type":"bool","value":true}})";
            ::chmod(target.c_str(), 0644);
        }
        fs::create_symlink(c.link, folder + "/defaults.json");
        {
            FileDefaults defaults(folder, &log);
            EXPECT_EQ(defaults.boolForKey("old"), c.targetExists) << c.what;
            defaults.set("new", true);
        }
        EXPECT_TRUE(fs::is_symlink(folder + "/defaults.json")) << c.what;
        EXPECT_EQ(fs::read_symlink(folder + "/defaults.json").string(), c.link) << c.what;
        EXPECT_TRUE(FileDefaults(folder).boolForKey("new")) << c.what;
        EXPECT_EQ(modeOf(target), c.targetExists ? 0644u : 0600u) << c.what;
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"defaults.json"}) << c.what;
        EXPECT_EQ(
            std::distance(fs::directory_iterator(root + "/dotfiles"), fs::directory_iterator{}), 1)
            << c.what;
    }
    EXPECT_TRUE(log.errors.empty());

    // An unreadable target is moved aside beside itself; the link stays.
    std::ofstream(target) << "{not json";
    FileDefaults defaults(folder, &log);
    defaults.set("b", true);
    EXPECT_TRUE(fs::is_symlink(folder + "/defaults.json"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/dotfiles"), fs::directory_iterator{}),
              2);
    EXPECT_TRUE(FileDefaults(folder).boolForKey("b"));
}

TEST_F(FileDefaultsTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    {
        FileDefaults defaults(folder, &log);
        defaults.set("text", std::string("a\xFF"
                                         "b"));
        defaults.set("other", true);
    }
    FileDefaults reread(folder, &log);
    EXPECT_EQ(reread.stringForKey("text"), "a\xEF\xBF\xBD"
                                           "b");
    EXPECT_TRUE(reread.boolForKey("other"));
    EXPECT_TRUE(log.errors.empty());
}
