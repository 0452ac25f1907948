// Saving and loading a long history through the real defaults file, against a
// bare parse and dump of the same JSON document.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/FocusSession.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <nlohmann/json.hpp>

using namespace tolvin;
namespace fs = std::filesystem;

namespace {
std::vector<FocusSession> makeHistory(int count) {
    std::vector<FocusSession> history;
    history.reserve(count);
    for (int i = 0; i < count; ++i) {
        FocusSession s = FocusSession::make("Finish chapter " + std::to_string(i),
                                            1500 + i % 7 * 300, {"Slack", "Mail"}, {"example.com"},
                                            {BlockCategory::builtIns()[i % 6]});
        s.startTime = 800000000.0 + i * 3600.25;
        s.endTime = *s.startTime + s.duration;
        s.totalPausedTime = i % 3 * 42.5;
        s.outcome = i % 4 ? SessionOutcome::completed : SessionOutcome::endedEarly;
        s.focusedTime = *s.outcome == SessionOutcome::endedEarly ? s.duration - 300 : s.duration;
        s.pauseCount = i % 3;
        history.push_back(std::move(s));
    }
    return history;
}

struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvin-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

void BM_HistorySaveAndLoadThroughTheDefaultsFile(benchmark::State& state) {
    const auto history = makeHistory(static_cast<int>(state.range(0)));
    TempFolder folder;
    FileDefaults defaults(folder.path);
    for (auto _ : state) {
        defaults.set("sessionHistory", *encodeJson(history));
        FileDefaults reread(folder.path);
        auto loaded = decodeSessions(*reread.dataForKey("sessionHistory"));
        benchmark::DoNotOptimize(loaded);
    }
}

void BM_BareJsonParseAndDump(benchmark::State& state) {
    const auto bytes = *encodeJson(makeHistory(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const auto document = nlohmann::json::parse(bytes);
        auto text = document.dump();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
} // namespace

BENCHMARK(BM_HistorySaveAndLoadThroughTheDefaultsFile)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonParseAndDump)->Arg(10000)->Unit(benchmark::kMillisecond);
