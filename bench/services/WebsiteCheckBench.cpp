// One website check: 20 front tabs of a running browser against 500 blocked
// domains, on the scripted browser double. A check is one 2-second tick.

#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/ScriptedBrowsers.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/WebsiteBlockerService.h"
#include "tests/services/RecordingBlockAlerts.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tolvin;
using namespace tolvin::testing;

void websiteCheck(benchmark::State& state) {
    const int matching = static_cast<int>(state.range(0));
    TestPlatform tp;
    FakeWorkspace workspace;
    ScriptedBrowsers browsers;
    RecordingBlockAlerts alerts;
    tp.platform.workspace = &workspace;
    tp.platform.scripts = &browsers;
    BlockAlertPresenting::setShared(&alerts);

    for (int i = 0; i < 30; ++i) {
        workspace.launch("App " + std::to_string(i), "org.example.app" + std::to_string(i));
    }
    workspace.launch("Google Chrome", "com.google.Chrome");

    WebsiteBlockerService blocker(tp.platform);
    for (int i = 0; i < 500; ++i) {
        blocker.blockWebsite("blocked" + std::to_string(i) + ".example.com");
    }
    std::vector<std::string> urls;
    for (int i = 0; i < 20; ++i) {
        urls.push_back(i < matching
                           ? "https://www.blocked" + std::to_string(i * 7) + ".example.com/page"
                           : "https://news" + std::to_string(i) + ".example.org/article/" +
                                 std::to_string(i) + "?ref=home");
        browsers.addWindow("com.google.Chrome", 1000 + i, 50 + i, urls.back());
    }
    auto& windows = browsers.browser("com.google.Chrome").windows;

    for (auto _ : state) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            windows[i].url = urls[i]; // the user comes back to the blocked pages
        }
        tp.runLoop.advance(2.0);
    }
    BlockAlertPresenting::setShared(nullptr);
}

BENCHMARK(websiteCheck)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace
