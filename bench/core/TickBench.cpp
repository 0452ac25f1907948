// One second of a running session: the tick and the observers it wakes.

#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/FocusManager.h"

#include <benchmark/benchmark.h>

using namespace tolvin;

namespace {
void BM_TickWithRunningSession(benchmark::State& state) {
    testing::TestPlatform tp;
    AppSettings::registerDefaults(tp.defaults);
    FocusManager manager(tp.platform);
    manager.startSession(FocusSession::make("Write", 1e12));
    double seen = 0;
    std::vector<Subscription> observers;
    for (int i = 0; i < 4; ++i) {
        observers.push_back(manager.observeWillChange([&] {
            const auto& s = *manager.currentSession();
            seen += s.remainingTime(tp.clock.now()) + s.pauseRemainingSeconds(tp.clock.now());
        }));
    }
    for (auto _ : state) {
        tp.runLoop.advance(1.0);
    }
    benchmark::DoNotOptimize(seen);
}
} // namespace

BENCHMARK(BM_TickWithRunningSession)->Unit(benchmark::kMicrosecond);
