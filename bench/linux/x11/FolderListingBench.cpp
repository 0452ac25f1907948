// Listing the three application folders, as the app picker does, with 300
// desktop entries spread over $XDG_DATA_HOME, /usr/local/share and /usr/share
// (temporary stand-ins). "Cold" parses every entry; "warm" finds them unchanged.

#include "Platform/Linux/X11/XdgApplicationFolders.h"
#include "Platform/Testing/TestPlatform.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tolvin;
namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root;
    Tree() {
        std::string pattern = (fs::temp_directory_path() / "tolvin-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        const char* dirs[] = {"home", "local", "usr"};
        for (int i = 0; i < 300; ++i) {
            const auto dir = root / dirs[i % 3] / "applications";
            fs::create_directories(dir);
            std::ofstream(dir / ("app" + std::to_string(i) + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=Application " << i
                << "\nName[de]=Anwendung " << i << "\nGenericName=Tool\nComment=Does things " << i
                << "\nExec=/usr/bin/app" << i << " %U\nIcon=app" << i
                << "\nCategories=Utility;\nKeywords=one;two;three;\nStartupNotify=true\n"
                << (i % 10 == 0 ? "NoDisplay=true\n" : "");
        }
        ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_DIRS",
                 ((root / "local").string() + ":" + (root / "usr").string()).c_str(), 1);
        ::setenv("LANG", "de_DE.UTF-8", 1);
    }
    ~Tree() { fs::remove_all(root); }
};

std::size_t listAll(const XdgApplicationFolders& folders) {
    std::size_t n = 0;
    for (const auto& folder : {std::string("/Applications"), std::string("/System/Applications"),
                               folders.homeDirectoryForCurrentUser() + "/Applications"}) {
        n += folders.contentsOfDirectory(folder).value_or(std::vector<std::string>{}).size();
    }
    return n;
}

void coldListing(benchmark::State& state) {
    testing::TestPlatform platform;
    Tree tree;
    for (auto _ : state) {
        XdgApplicationFolders folders((tree.root / "usr").string());
        benchmark::DoNotOptimize(listAll(folders));
    }
}
BENCHMARK(coldListing)->Unit(benchmark::kMillisecond);

void warmListing(benchmark::State& state) {
    testing::TestPlatform platform;
    Tree tree;
    XdgApplicationFolders folders((tree.root / "usr").string());
    if (listAll(folders) != 270) {
        state.SkipWithError("unexpected listing");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(listAll(folders));
    }
}
BENCHMARK(warmListing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
