// From a blocked application's window being added in KWin to its being
// minimised, with the app blocker on KWin's workspace and a headless
// kwin_wayland; both moments on KWin's clock, from a probe script inside it.
// Then the CPU time this process spends in 10 s of a running session.
// Run with bench/linux/wayland/run.

#include "Platform/Linux/Wayland/KWinWorkspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/AppBlockerService.h"
#include "tests/linux_wayland/PrivateKWin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace tolvin;
using tolvin::testing::waitUntil;

namespace {
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    tolvin::testing::PrivateKWin kwin;
    for (int i = 0; i < runs; ++i) {
        kwin.writeEntry(QStringLiteral("org.tolvin.BenchBlocked%1").arg(i),
                        QStringLiteral("Blocked Native"));
    }
    if (const QString failure = kwin.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    tolvin::testing::TestPlatform platform;
    platform.appInfo.pid = static_cast<int>(::getpid());
    KWinWorkspace workspace(kwin.bus(), &platform.log, kwin.path(QStringLiteral("runtime/marks")));
    if (!workspace.waitUntilListed(10000)) {
        std::fprintf(stderr, "the script did not list the windows\n");
        return 1;
    }
    platform.platform.workspace = &workspace;
    AppBlockerService blocker(platform.platform);
    blocker.blockApp("Blocked Native");

    std::vector<double> latencies;
    for (int i = 0; i < runs; ++i) {
        const QString key = QStringLiteral("org.tolvin.BenchBlocked%1").arg(i);
        QProcess* client = kwin.startClient(true, key);
        if (!waitUntil([&] { return kwin.seen(key) && kwin.seen(key)->minimizations > 0; })) {
            std::fprintf(stderr, "run %d: the window was not minimised\n", i);
            return 1;
        }
        latencies.push_back(kwin.seen(key)->firstMinimized - kwin.seen(key)->addedAt);
        client->write("quit\n");
        client->waitForFinished(5000);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("KWin: window added -> minimised over %d runs: median %.0f ms, max %.0f ms "
                "(KWin's clock, 1 ms steps)\n",
                runs, latencies[latencies.size() / 2], latencies.back());

    const double before = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("KWin: CPU of a running session with a blocked application: %.1f ms in %.1f s\n",
                (cpuSeconds() - before) * 1000, idle.elapsed() / 1000.0);
    blocker.unblockAll();
}
