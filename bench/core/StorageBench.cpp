// Saving and loading a long history through the real defaults file, against a
// bare parse and dump of the same JSON document; and stopping a session with
// that history, against one save of it, counting the file's replacements.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Models/FocusSession.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/inotify.h>
#include <unistd.h>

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

// Counts the times the defaults file is replaced (a rename onto its name).
class FileReplacements {
public:
    explicit FileReplacements(const std::string& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO);
    }
    ~FileReplacements() { ::close(m_fd); }
    // Replacements since the last call.
    int take() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) {
                return count;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::strcmp(event->name, "defaults.json") == 0) {
                    ++count;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// The product's store: the file, written at the end of each run-loop turn.
struct StoreWithHistory {
    explicit StoreWithHistory(int sessions) {
        {
            FileDefaults seed(folder.path);
            seed.set(FocusManager::kSessionHistoryKey, *encodeJson(makeHistory(sessions)));
        }
        defaults = std::make_unique<FileDefaults>(folder.path, nullptr, &tp.runLoop);
        tp.platform.defaults = defaults.get();
        tp.platform.workspace = &workspace;
    }
    testing::TestPlatform tp;
    testing::FakeWorkspace workspace;
    TempFolder folder;
    std::unique_ptr<FileDefaults> defaults;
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

void BM_StopSessionWithLongHistory(benchmark::State& state) {
    StoreWithHistory store(static_cast<int>(state.range(0)));
    FocusManager manager(store.tp.platform);
    FileReplacements replacements(store.folder.path);
    int writes = 0;
    int stops = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager.startSession(FocusSession::make("Write", 1500, {"Slack"}, {"example.com"}));
        store.tp.runLoop.runPending();
        replacements.take();
        state.ResumeTiming();

        manager.stopSession();
        store.tp.runLoop.runPending(); // the turn ends: its one write

        state.PauseTiming();
        writes += replacements.take();
        ++stops;
        manager.deleteSession(manager.sessionHistory().back());
        store.tp.runLoop.runPending();
        state.ResumeTiming();
    }
    state.counters["fileWritesPerStop"] = static_cast<double>(writes) / stops;
}

// What saveHistory() does: encode the whole list, set it, and the turn's write.
void BM_SaveLongHistory(benchmark::State& state) {
    StoreWithHistory store(static_cast<int>(state.range(0)));
    const auto history =
        decodeSessions(*store.defaults->dataForKey(FocusManager::kSessionHistoryKey)).value();
    for (auto _ : state) {
        store.defaults->set(FocusManager::kSessionHistoryKey, *encodeJson(history));
        store.tp.runLoop.runPending();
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
BENCHMARK(BM_StopSessionWithLongHistory)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLongHistory)->Arg(10000)->Unit(benchmark::kMillisecond);
