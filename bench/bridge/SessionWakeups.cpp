// Wake-ups of the running application with a focus session on, one connected
// Chromium and the popover closed: voluntary context switches of every
// thread of the process over a window, per second, with the threads that
// woke most. Medians of several runs.
// Usage (under scripts/with-components):
//   tolvin_session_wakeups <tolvin> [runs] [seconds] [panel|strip]
// (panel: a panel host shows the item; strip: none, the item is our own strip window)

#include "Platform/Linux/Core/FileDefaults.h"
#include "tests/bridge/ChromiumCommand.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/X11Probe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>
#include <vector>

using namespace tolvin;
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

struct Task {
    QString name;
    long voluntary = 0;
};

// Every thread of the process: its name and its voluntary context switches.
std::map<int, Task> tasksOf(qint64 pid) {
    std::map<int, Task> tasks;
    const QDir dir(QStringLiteral("/proc/%1/task").arg(pid));
    for (const auto& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(dir.filePath(entry) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly)) {
            continue;
        }
        Task task;
        for (const auto& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:")) {
                task.name = QString::fromUtf8(line.mid(5).trimmed());
            } else if (line.startsWith("voluntary_ctxt_switches:")) {
                task.voluntary = line.split(':').last().trimmed().toLong();
            }
        }
        tasks[entry.toInt()] = task;
    }
    return tasks;
}

void storeSession(const QString& root, double remaining) {
    const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
    const QByteArray json =
        QStringLiteral(R"({"id":"%1","goal":"Bench","duration":%2,"startTime":%3,)"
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

// Our host, started by the browser in the process group `group`.
bool hostRunning(pid_t group) {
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
}

struct Figure {
    double perSecond = -1;
    std::map<QString, double> byThread;
};

Figure measure(const QString& program, double seconds, int run, bool panel) {
    PrivateBus bus;
    QTemporaryDir root;
    auto host = bus.connect(QStringLiteral("wakeups-host-%1").arg(run));
    FakeWatcher watcher(host);
    if (panel) {
        watcher.start();
    }
    storeSession(root.path(), 3600);
    for (const char* sub : {"config/chromium", "data", "runtime", "home", "cache"}) {
        QDir(root.path()).mkpath(QString::fromLatin1(sub));
    }
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    QProcess tolvin;
    tolvin.setProcessEnvironment(env);
    tolvin.setStandardOutputFile(QProcess::nullDevice());
    tolvin.setStandardErrorFile(root.filePath(QStringLiteral("tolvin.log")));
    tolvin.start(program, {});
    Figure figure;
    X11Probe probe;
    if (!tolvin.waitForStarted(10000) ||
        !waitUntil(
            [&] {
                return panel ? !watcher.registeredServices.isEmpty()
                             : !probe.clientsOf(tolvin.processId()).empty();
            },
            15000)) {
        std::fputs("the application did not show its item\n", stderr);
        return figure;
    }
    QProcess browser;
    QStringList args;
    for (const auto& arg :
         chromiumTestArguments(root.filePath(QStringLiteral("config/chromium")).toStdString())) {
        args << QString::fromStdString(arg);
    }
    args << QStringLiteral("--load-extension=") + QStringLiteral(TOLVIN_EXTENSION_DIR)
         << QStringLiteral("about:blank");
    browser.setProcessEnvironment(env);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    browser.setChildProcessModifier([] { ::setsid(); });
    browser.start(QString::fromStdString(chromiumBinary()), args);
    const bool connected =
        browser.waitForStarted(10000) &&
        waitUntil([&] { return hostRunning(static_cast<pid_t>(browser.processId())); }, 60000);
    if (connected) {
        // Let start-up work (fonts, the first checks) settle.
        waitUntil([] { return false; }, 3000);
        // WAKEUPS_TRACE=file records the window's system calls with strace, to
        // find where wake-ups come from (the figures then count strace's too).
        QProcess trace;
        if (const char* path = std::getenv("WAKEUPS_TRACE")) {
            trace.start(QStringLiteral("strace"),
                        {QStringLiteral("-f"), QStringLiteral("-tt"), QStringLiteral("-o"),
                         QString::fromLocal8Bit(path), QStringLiteral("-p"),
                         QString::number(tolvin.processId())});
            trace.waitForStarted();
            waitUntil([] { return false; }, 1000);
        }
        const auto before = tasksOf(tolvin.processId());
        QElapsedTimer window;
        window.start();
        waitUntil([] { return false; }, static_cast<int>(seconds * 1000));
        const double elapsed = window.nsecsElapsed() / 1e9;
        const auto after = tasksOf(tolvin.processId());
        long total = 0;
        for (const auto& [tid, task] : after) {
            const auto it = before.find(tid);
            const long woke = task.voluntary - (it != before.end() ? it->second.voluntary : 0);
            total += woke;
            figure.byThread[task.name] += woke / elapsed;
        }
        figure.perSecond = total / elapsed;
        if (trace.state() != QProcess::NotRunning) {
            trace.terminate();
            trace.waitForFinished(3000);
        }
    } else {
        std::fputs("the browser did not connect\n", stderr);
    }
    if (browser.state() != QProcess::NotRunning) {
        ::kill(-static_cast<pid_t>(browser.processId()), SIGKILL);
        browser.waitForFinished(3000);
    }
    tolvin.terminate();
    if (!tolvin.waitForFinished(3000)) {
        tolvin.kill();
        tolvin.waitForFinished(2000);
    }
    return figure;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::getenv("DISPLAY") || chromiumBinary().empty()) {
        std::fputs("usage (under scripts/with-components, with chromium installed): "
                   "tolvin_session_wakeups <tolvin> [runs] [seconds]\n",
                   stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    shellTestApp();
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 60;
    const bool panel = argc <= 4 || std::strcmp(argv[4], "strip") != 0;

    std::vector<double> totals;
    std::map<QString, std::vector<double>> threads;
    for (int i = 0; i < runs; ++i) {
        const Figure f = measure(program, seconds, i, panel);
        if (f.perSecond < 0) {
            continue;
        }
        std::printf("run %d: %.2f wake-ups/s\n", i + 1, f.perSecond);
        totals.push_back(f.perSecond);
        for (const auto& [name, rate] : f.byThread) {
            threads[name].push_back(rate);
        }
    }
    if (totals.empty()) {
        return 1;
    }
    std::printf("running session, one connected browser, popover closed, %s: median %.2f "
                "wake-ups/s over %.0f s (%zu runs; goal at most 3)\n",
                panel ? "panel host" : "status strip", median(totals), seconds, totals.size());
    for (auto& [name, rates] : threads) {
        rates.resize(totals.size(), 0.0);
        if (median(rates) >= 0.05) {
            std::printf("  thread %-20s %6.2f/s\n", name.toUtf8().constData(), median(rates));
        }
    }
    return 0;
}
