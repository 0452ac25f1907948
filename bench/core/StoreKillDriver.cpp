// The session manager on the real defaults file, for bench/core/store-kill-loop:
// it starts, stops and deletes sessions with a long history until it is killed,
// and says on standard output what it begins and what it has finished, each
// line flushed before the next step.
//   store_kill_driver <folder> seed <sessions>   writes a history of that length
//   store_kill_driver <folder> run [immediate]   runs until killed; "immediate"
//                                                 writes each change at once
//   store_kill_driver <folder> open              opens the store and leaves

#include "Platform/Linux/Core/FileDefaults.h"
#include "Platform/Platform.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/SettableClock.h"
#include "Platform/Testing/VirtualRunLoop.h"
#include "Tolvin/Models/FocusManager.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace tolvin;

namespace {
void say(const char* what, const Uuid& id) {
    std::printf("%s %s\n", what, id.uuidString().c_str());
    std::fflush(stdout);
}

int seed(const std::string& folder, int sessions) {
    std::vector<FocusSession> history;
    for (int i = 0; i < sessions; ++i) {
        FocusSession s = FocusSession::make("Chapter " + std::to_string(i), 1500, {"Slack"},
                                            {"example.com"}, {BlockCategory::builtIns()[i % 6]});
        s.startTime = 800000000.0 + i * 3600.0;
        s.endTime = *s.startTime + 1500;
        s.outcome = SessionOutcome::completed;
        s.focusedTime = 1500;
        history.push_back(std::move(s));
    }
    FileDefaults defaults(folder);
    defaults.set(FocusManager::kSessionHistoryKey, *encodeJson(history));
    return defaults.synchronize() ? 0 : 1;
}

int run(const std::string& folder, bool immediate) {
    testing::SettableClock clock;
    testing::VirtualRunLoop runLoop(clock);
    testing::FakeWorkspace workspace;
    workspace.launch("Slack");
    FileDefaults defaults(folder, nullptr, immediate ? nullptr : &runLoop);
    Platform platform;
    platform.clock = &clock;
    platform.runLoop = &runLoop;
    platform.defaults = &defaults;
    platform.workspace = &workspace;
    Platform::install(&platform);
    FocusManager manager(platform);
    runLoop.runPending();
    std::printf("ready\n");
    std::fflush(stdout);
    // A session found running is stopped first, as its user would.
    if (manager.currentSession()) {
        const Uuid restored = manager.currentSession()->id;
        say("stop", restored);
        manager.stopSession();
        runLoop.runPending();
        say("stopped", restored);
    }
    for (;;) {
        FocusSession plan = FocusSession::make("Kill loop", 1500, {"Slack"}, {"example.com"});
        say("start", plan.id);
        manager.startSession(plan);
        runLoop.runPending();
        say("started", plan.id);

        clock.advance(60);
        say("stop", plan.id);
        manager.stopSession();
        runLoop.runPending();
        say("stopped", plan.id);

        const FocusSession oldest = manager.sessionHistory().front();
        say("delete", oldest.id);
        manager.deleteSession(oldest);
        runLoop.runPending();
        say("deleted", oldest.id);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: store_kill_driver <folder> seed <n> | run [immediate] | open\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string mode = argv[2];
    if (mode == "seed" && argc == 4) {
        return seed(folder, std::atoi(argv[3]));
    }
    if (mode == "run") {
        return run(folder, argc == 4 && std::strcmp(argv[3], "immediate") == 0);
    }
    if (mode == "open") {
        FileDefaults defaults(folder);
        return 0;
    }
    return 2;
}
