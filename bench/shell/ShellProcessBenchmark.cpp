// Whole-process figures of the running application beside a bare Qt Widgets
// program, medians of several runs: start until the status item is
// registered (or its strip shown) against start until the bare window shows,
// resident memory at rest, the CPU of a running session with its countdown
// and a connected browser,
// and the wake-ups of an idle application.
// Usage: tolvin_shell_bench <tolvin> <bare window> [runs] [cpu seconds]

#include "Platform/Linux/Core/FileDefaults.h"
#include "tests/bridge/ChromiumCommand.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/X11Probe.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// Our test Chromium's arguments as Qt strings.
QStringList chromiumArguments(const QString& profile) {
    QStringList args;
    for (const auto& arg : tolvin::testing::chromiumTestArguments(profile.toStdString())) {
        args << QString::fromStdString(arg);
    }
    return args;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long statusField(qint64 pid, const char* field) {
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const auto& line : file.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Context switches of every thread: each is a wake-up.
long wakeUps(qint64 pid) {
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const auto& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/status"));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const auto& line : file.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:")) {
                total += line.split(':').last().trimmed().toLong();
            }
        }
    }
    return total;
}

double cpuSeconds(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray stat = file.readAll();
    const auto fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the whole line.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}

struct Run {
    double startMs = -1;
    double rssMb = 0;
};

class Harness {
public:
    Harness(QString tolvin, QString bare) : m_tolvin(std::move(tolvin)), m_bare(std::move(bare)) {}

    Run bare() {
        X11Probe probe;
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(m_bare, {});
        process.waitForStarted();
        Run run;
        if (waitUntil([&] { return !probe.clientsOf(process.processId()).empty(); }, 10000)) {
            run.startMs = clock.nsecsElapsed() / 1e6;
        }
        rest(process, run);
        return run;
    }

    Run tolvin(bool withWatcher, double sessionSeconds = 0, double cpuWindow = 0,
               double* cpuPercent = nullptr, double* wakeUpsPerSecond = nullptr,
               bool withBrowser = false) {
        PrivateBus bus;
        QTemporaryDir root;
        auto host = bus.connect(QStringLiteral("bench-host-%1").arg(++m_runs));
        std::unique_ptr<FakeWatcher> watcher;
        if (withWatcher) {
            watcher = std::make_unique<FakeWatcher>(host);
            watcher->start();
        }
        if (sessionSeconds > 0) {
            storeSession(root.path(), sessionSeconds);
        }
        // The browser of this user: the program registers its host there.
        const QString profile = root.filePath(QStringLiteral("config/chromium"));
        if (withBrowser) {
            QDir().mkpath(profile);
        }
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        QDir(root.path()).mkpath(QStringLiteral("runtime"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        X11Probe probe;
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(m_tolvin, {});
        process.waitForStarted();
        Run run;
        const bool shown = waitUntil(
            [&] {
                return withWatcher ? !watcher->registeredServices.isEmpty()
                                   : !probe.clientsOf(process.processId()).empty();
            },
            10000);
        if (shown) {
            run.startMs = clock.nsecsElapsed() / 1e6;
        }
        QProcess browser;
        if (withBrowser && !startBrowser(browser, env, profile)) {
            std::fputs("the browser did not connect; its figure is left out\n", stderr);
        }
        if (cpuWindow > 0) {
            waitUntil([] { return false; }, 2000);
            const double cpu0 = cpuSeconds(process.processId());
            const long wake0 = wakeUps(process.processId());
            QElapsedTimer window;
            window.start();
            // The bus and the watcher keep answering while we wait.
            waitUntil([] { return false; }, static_cast<int>(cpuWindow * 1000));
            const double seconds = window.nsecsElapsed() / 1e9;
            if (cpuPercent) {
                *cpuPercent = (cpuSeconds(process.processId()) - cpu0) / seconds * 100;
            }
            if (wakeUpsPerSecond) {
                *wakeUpsPerSecond = (wakeUps(process.processId()) - wake0) / seconds;
            }
        }
        rest(process, run);
        if (browser.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(browser.processId()), SIGKILL);
            browser.waitForFinished(3000);
        }
        return run;
    }

private:
    // Chromium with our extension, until it started our host.
    static bool startBrowser(QProcess& browser, QProcessEnvironment env, const QString& profile) {
        const QString binary = QStringLiteral("/usr/lib/chromium/chromium");
        if (::access(binary.toLocal8Bit().constData(), X_OK) != 0) {
            return false;
        }
        QStringList args = chromiumArguments(profile);
        args << QStringLiteral("--load-extension=") + QStringLiteral(TOLVIN_EXTENSION_DIR)
             << QStringLiteral("about:blank");
        browser.setProcessEnvironment(env);
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.setChildProcessModifier([] { ::setsid(); });
        browser.start(binary, args);
        if (!browser.waitForStarted(5000)) {
            return false;
        }
        const auto group = static_cast<pid_t>(browser.processId());
        return waitUntil(
            [group] {
                const QDir proc(QStringLiteral("/proc"));
                for (const auto& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    const pid_t pid = entry.toInt();
                    if (pid > 0 && ::getpgid(pid) == group &&
                        QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                            .symLinkTarget()
                            .endsWith(QStringLiteral("/tolvin-bridge-host"))) {
                        return true;
                    }
                }
                return false;
            },
            60000);
    }

    void rest(QProcess& process, Run& run) {
        waitUntil([] { return false; }, 2000);
        run.rssMb = statusField(process.processId(), "VmRSS:") / 1024.0;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    static void storeSession(const QString& root, double remaining) {
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
        const QByteArray json =
            QStringLiteral(
                R"({"id":"%1","goal":"Bench","duration":%2,"startTime":%3,)"
                R"("endTime":%4,"blockedApps":["NothingRunning"],)"
                R"("blockedWebsites":["blocked.example"],"blockCategories":[],)"
                R"("isActive":true,"isPaused":false,"totalPausedTime":0,"pauseCount":0})")
                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                .arg(remaining, 0, 'f', 3)
                .arg(now, 0, 'f', 3)
                .arg(now + remaining, 0, 'f', 3)
                .toUtf8();
        const std::string file =
            FileDefaults::serialize({{"currentSession", Data(json.begin(), json.end())}});
        QDir().mkpath(root + QStringLiteral("/config/tolvin"));
        QFile out(root + QStringLiteral("/config/tolvin/defaults.json"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(file.data(), static_cast<qint64>(file.size()));
    }

    QString m_tolvin;
    QString m_bare;
    int m_runs = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !std::getenv("DISPLAY")) {
        std::fputs("usage (under scripts/with-components): tolvin_shell_bench <tolvin> <bare> "
                   "[runs] [cpu seconds]\n",
                   stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    shellTestApp();
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const double cpuWindow = argc > 4 ? std::atof(argv[4]) : 60;
    Harness harness(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    std::vector<double> bareStart, bareRss, sniStart, sniRss, stripStart, stripRss;
    for (int i = 0; i < runs; ++i) {
        const Run b = harness.bare();
        const Run s = harness.tolvin(true);
        const Run t = harness.tolvin(false);
        bareStart.push_back(b.startMs);
        bareRss.push_back(b.rssMb);
        sniStart.push_back(s.startMs);
        sniRss.push_back(s.rssMb);
        stripStart.push_back(t.startMs);
        stripRss.push_back(t.rssMb);
    }
    double busyCpu = 0;
    double busyWake = 0;
    harness.tolvin(true, 3600, cpuWindow, &busyCpu, &busyWake, true);
    double idleCpu = 0;
    double idleWake = 0;
    harness.tolvin(true, 0, std::min(cpuWindow, 20.0), &idleCpu, &idleWake);

    const double bareS = median(bareStart);
    const double bareM = median(bareRss);
    std::printf("medians of %d runs                     bare Qt window   Tolvin (panel host)   "
                "Tolvin (strip)\n",
                runs);
    std::printf("start to shown (ms)                    %10.1f        %10.1f (%.2fx)     %8.1f "
                "(%.2fx)\n",
                bareS, median(sniStart), median(sniStart) / bareS, median(stripStart),
                median(stripStart) / bareS);
    std::printf("resident memory at rest (MiB)          %10.1f        %10.1f (%.2fx)     %8.1f "
                "(%.2fx)\n",
                bareM, median(sniRss), median(sniRss) / bareM, median(stripRss),
                median(stripRss) / bareM);
    std::printf("running session, countdown on, one connected browser: CPU %.3f %% of one core "
                "over %.0f s, %.1f wake-ups/s\n",
                busyCpu, cpuWindow, busyWake);
    std::printf("idle, popover closed, no session: CPU %.3f %%, %.1f wake-ups/s (the tick: 1/s)\n",
                idleCpu, idleWake);
    return 0;
}
