// One website check: 20 front tabs of a running browser against 500 blocked
// domains, on the scripted browser double. A check is one 2-second tick.

#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/ScriptedBrowsers.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/DomainNames.h"
#include "Tolvin/Services/WebsiteBlockerService.h"
#include "tests/services/RecordingBlockAlerts.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace tolvin;
using namespace tolvin::testing;

// Arg 0: how many of the 20 tabs show a blocked site. Arg 1: 1 when every tab
// and every blocked site has an international name (the full IDNA mapping).
void websiteCheck(benchmark::State& state) {
    const int matching = static_cast<int>(state.range(0));
    const bool international = state.range(1) != 0;
    // "blockedN", or "blockedü-N" as typed and in its ASCII form, as browsers report it.
    const auto site = [&](const std::string& label, int n, bool ascii) {
        if (!international) {
            return label + std::to_string(n);
        }
        const std::string unicode = label + "\xC3\xBC-" + std::to_string(n);
        return ascii ? DomainNames::toAscii(unicode).value() : unicode;
    };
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
        blocker.blockWebsite(site("blocked", i, false) + ".example.com");
    }
    std::vector<std::string> urls;
    for (int i = 0; i < 20; ++i) {
        urls.push_back(i < matching
                           ? "https://www." + site("blocked", i * 7, true) + ".example.com/page"
                           : "https://" + site("news", i, true) + ".example.org/article/" +
                                 std::to_string(i) + "?ref=home");
        browsers.addWindow("com.google.Chrome", 1000 + i, 50 + i, urls.back());
    }
    auto& windows = browsers.browser("com.google.Chrome").windows;
    tp.runLoop.advance(2.0);
    const auto redirected = std::count_if(windows.begin(), windows.end(),
                                          [](const auto& w) { return w.url == "about:blank"; });
    if (redirected != matching) {
        state.SkipWithError("the check did not redirect the blocked tabs");
        return;
    }

    for (auto _ : state) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            windows[i].url = urls[i]; // the user comes back to the blocked pages
        }
        tp.runLoop.advance(2.0);
    }
    BlockAlertPresenting::setShared(nullptr);
}

BENCHMARK(websiteCheck)
    ->Args({0, 0})
    ->Args({5, 0})
    ->Args({0, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
