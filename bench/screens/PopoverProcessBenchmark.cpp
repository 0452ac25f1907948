// Whole-process figures of the popover beside a bare Qt Widgets window, in
// one run, medians of several opens: the panel host's click (Activate) until
// the popover's first frame is on screen, against "show" until the bare
// 400 x 578 window is on screen; resident memory with the popover open
// against at rest; and the wake-ups once it has closed against before it
// opened.
// Usage (under scripts/with-components):
//   screens_popover_bench <tolvin> <bare popover> [opens]

#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/X11Probe.h"

#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

using namespace tolvin::testing;

namespace {

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long rssKb(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const auto& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Context switches per thread (or of the main thread only): each is a wake-up.
std::map<QString, long> wakeUps(qint64 pid, bool mainOnly) {
    std::map<QString, long> counts;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const auto& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (mainOnly && task.toLongLong() != pid) {
            continue;
        }
        QFile file(tasks.filePath(task) + QStringLiteral("/status"));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const auto& line : file.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:")) {
                counts[task] += line.split(':').last().trimmed().toLong();
            }
        }
    }
    return counts;
}

// Threads that end meanwhile are left out; new ones count from their start.
double wakeUpsPerSecond(qint64 pid, int ms, bool mainOnly = false) {
    const auto before = wakeUps(pid, mainOnly);
    QElapsedTimer t;
    t.start();
    waitUntil([] { return false; }, ms);
    const auto after = wakeUps(pid, mainOnly);
    long total = 0;
    for (const auto& [task, count] : after) {
        const auto it = before.find(task);
        total += count - (it == before.end() ? 0 : it->second);
    }
    return total / (t.nsecsElapsed() / 1e9);
}

std::optional<xcb_window_t> windowSized(X11Probe& probe, qint64 pid, QSize size) {
    for (auto w : probe.clientsOf(std::uint32_t(pid))) {
        if (probe.geometry(w).size() == size && probe.isViewable(w)) {
            return w;
        }
    }
    return std::nullopt;
}

// On screen and painted: amber shows in `area` (the mark of the header, or
// the bare window's fill).
bool painted(X11Probe& probe, xcb_window_t w, QRect area) {
    const QRect frame = probe.geometry(w);
    const QImage image = probe.grab(area.translated(frame.topLeft()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 120) {
                return true;
            }
        }
    }
    return false;
}

// Milliseconds from `start` until a viewable, painted window of `size`.
double timeToFrame(X11Probe& probe, qint64 pid, QSize size, QRect at,
                   const std::function<void()>& start) {
    QElapsedTimer t;
    t.start();
    start();
    const bool shown = waitUntil(
        [&] {
            const auto w = windowSized(probe, pid, size);
            return w && painted(probe, *w, at);
        },
        10000);
    if (!shown) {
        const auto w = windowSized(probe, pid, size);
        std::fprintf(stderr, "no frame: window %s\n", w ? "shown, not painted" : "not shown");
        for (auto c : probe.clientsOf(std::uint32_t(pid))) {
            const QRect g = probe.geometry(c);
            std::fprintf(stderr, "  client %dx%d at %d,%d viewable %d\n", g.width(), g.height(),
                         g.x(), g.y(), int(probe.isViewable(c)));
        }
    }
    return shown ? t.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !std::getenv("DISPLAY")) {
        std::fputs("usage (under scripts/with-components): screens_popover_bench <tolvin> "
                   "<bare popover> [opens]\n",
                   stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    shellTestApp();
    const int opens = argc > 3 ? std::atoi(argv[3]) : 7;
    X11Probe probe;

    PrivateBus bus;
    QTemporaryDir root;
    auto host = bus.connect(QStringLiteral("screens-bench-host"));
    FakeWatcher watcher(host);
    watcher.start();
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    QDir(root.path()).mkpath(QStringLiteral("runtime"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    QProcess tolvin;
    tolvin.setProcessEnvironment(env);
    tolvin.start(QString::fromLocal8Bit(argv[1]), {});
    QProcess bare;
    bare.setProcessEnvironment(env);
    bare.start(QString::fromLocal8Bit(argv[2]), {});
    if (!tolvin.waitForStarted() || !bare.waitForStarted() ||
        !waitUntil([&] { return !watcher.registeredServices.isEmpty(); }, 15000)) {
        std::fputs("tolvin did not register its item\n", stderr);
        return 1;
    }
    auto activate = [&] {
        auto call = QDBusMessage::createMethodCall(
            watcher.registeredServices.last(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        call << 1000 << 0;
        host.asyncCall(call);
    };
    // At rest: settled, popover never opened.
    waitUntil([] { return false; }, 3000);
    const long restKb = rssKb(tolvin.processId());
    const double restWake = wakeUpsPerSecond(tolvin.processId(), 5000);
    const double restMainWake = wakeUpsPerSecond(tolvin.processId(), 5000, true);

    std::vector<double> tolvinMs, bareMs;
    long openKb = 0;
    double closedWake = 0;
    double openWake = 0;
    double openMainWake = 0;
    double closedMainWake = 0;
    const QSize popover(400, 578);
    for (int i = 0; i < opens; ++i) {
        // The mark in the header: amber once painted.
        tolvinMs.push_back(
            timeToFrame(probe, tolvin.processId(), popover, QRect(20, 18, 40, 40), activate));
        waitUntil([] { return false; }, 1000);
        if (i == 0) {
            openKb = rssKb(tolvin.processId());
            openWake = wakeUpsPerSecond(tolvin.processId(), 3000);
            openMainWake = wakeUpsPerSecond(tolvin.processId(), 3000, true);
        }
        activate();
        waitUntil([&] { return !windowSized(probe, tolvin.processId(), popover); }, 5000);
        waitUntil([] { return false; }, 300);
    }
    // Then the yardstick, so that its window never takes the focus from the
    // popover (which would close it).
    for (int i = 0; i < opens; ++i) {
        bareMs.push_back(timeToFrame(probe, bare.processId(), popover, QRect(200, 300, 2, 2),
                                     [&] { bare.write("show\n"); }));
        bare.write("hide\n");
        waitUntil([&] { return !windowSized(probe, bare.processId(), popover); }, 5000);
    }
    // The sound engine stops 3 s after the popover let it go.
    waitUntil([] { return false; }, 4000);
    closedWake = wakeUpsPerSecond(tolvin.processId(), 5000);
    closedMainWake = wakeUpsPerSecond(tolvin.processId(), 5000, true);
    const long afterKb = rssKb(tolvin.processId());

    const double t = median(tolvinMs), b = median(bareMs);
    std::printf("medians of %d opens               bare 400x578 window   Tolvin popover\n", opens);
    std::printf("click to first frame (ms)          %10.1f          %10.1f (%.2fx); first open "
                "%.1f\n",
                b, t, t / b, tolvinMs.front());
    std::printf("resident memory (MiB): at rest %.1f, popover open %.1f (+%.1f), after closing "
                "%.1f\n",
                restKb / 1024.0, openKb / 1024.0, (openKb - restKb) / 1024.0, afterKb / 1024.0);
    std::printf("wake-ups/s, whole process (main thread): before opening %.1f (%.1f), open and "
                "idle %.1f (%.1f), after closing %.1f (%.1f)\n",
                restWake, restMainWake, openWake, openMainWake, closedWake, closedMainWake);
    for (auto* p : {&tolvin, &bare}) {
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
    return 0;
}
