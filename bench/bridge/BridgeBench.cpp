// Against Debian's Chromium with our extension, under a private Xvfb.
//   bridge_bench                      one read of 20 tabs in 5 windows
//   bridge_bench --session-cpu=60     CPU of this process and the host while a
//                                     session checks every two seconds

#include "Platform/Linux/Bridge/BridgeConnection.h"
#include "Platform/Linux/Bridge/BridgeInstaller.h"
#include "Platform/Linux/Bridge/BridgeScriptFactory.h"
#include "Platform/Linux/Bridge/BridgeServer.h"
#include "Platform/Linux/Bridge/BrowserBridge.h"
#include "Platform/Linux/Desktop/QtRunLoop.h"
#include "Platform/Linux/X11/X11Workspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/BrowserScripts.h"
#include "Tolvin/Services/WebsiteBlockerService.h"
#include "tests/bridge/ChromiumCommand.h"
#include "tests/bridge/LoopbackHttpServer.h"
#include "tests/linux_desktop/QtTestApplication.h"
#include "tests/linux_x11/PrivateDisplay.h"

#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvin;

namespace {

const Browser& chrome() {
    return BrowserScripts::browsers()[1];
}

pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& log) {
    std::vector<char*> argv, envp;
    for (auto& s : args) {
        argv.push_back(s.data());
    }
    for (auto& s : env) {
        envp.push_back(s.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// User and system time of a process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) {
            utime = std::stoull(field);
        } else if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

pid_t hostOf(pid_t browser) {
    DIR* proc = ::opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        char target[4096];
        const std::string link = "/proc/" + std::to_string(pid) + "/exe";
        const ssize_t n = pid > 0 ? ::readlink(link.c_str(), target, sizeof target - 1) : -1;
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == TOLVIN_BENCH_BRIDGE_HOST &&
            ::getpgid(pid) == browser) {
            found = pid;
        }
    }
    if (proc) {
        ::closedir(proc);
    }
    return found;
}

struct ChromiumSession {
    tolvin::testing::PrivateDisplay display;
    X11Workspace workspace;
    QTemporaryDir runtime, profile, home;
    tolvin::testing::LoopbackHttpServer http;
    tolvin::testing::TestPlatform test;
    BrowserBridge bridge{test.platform};
    BridgeScriptFactory factory{bridge};
    std::vector<std::string> args, env;
    pid_t browser = -1;

    ~ChromiumSession() {
        if (browser > 0) {
            ::kill(-browser, SIGKILL);
            ::waitpid(browser, nullptr, 0);
        }
    }

    std::optional<std::vector<ActiveTab>> frontTabs() {
        ScriptErrorDictionary error;
        const auto reply =
            factory.create(BrowserScripts::readScriptText(chrome()))->execute(&error);
        if (!reply) {
            return std::nullopt;
        }
        return BrowserScripts::parseReply(chrome(), *reply);
    }

    int devtoolsPort() {
        std::ifstream file(profile.path().toStdString() + "/DevToolsActivePort");
        int port = 0;
        file >> port;
        return port;
    }

    bool start(int windows, int tabsPerWindow) {
        tolvin::testing::qtApplication();
        if (!display.ok() || !workspace.isConnected()) {
            std::cerr << "no display: " << display.failure() << "\n";
            return false;
        }
        ::chmod(runtime.path().toLocal8Bit().constData(), 0700);
        test.platform.workspace = &workspace;
        test.platform.scripts = &factory;
        if (!bridge.listen(runtime.path().toStdString() + "/tolvin/bridge.sock") ||
            !BridgeInstaller::writeManifest(profile.path().toStdString(), TOLVIN_BENCH_BRIDGE_HOST,
                                            &test.log)) {
            return false;
        }
        const std::string port = std::to_string(http.port());
        args = {tolvin::testing::chromiumBinary()};
        for (auto& arg : tolvin::testing::chromiumTestArguments(profile.path().toStdString())) {
            args.push_back(std::move(arg));
        }
        args.push_back("--remote-debugging-port=0");
        args.push_back("--host-resolver-rules=MAP *.example 127.0.0.1:" + port +
                       ", MAP * ~NOTFOUND");
        env = {"DISPLAY=" + qEnvironmentVariable("DISPLAY").toStdString(),
               "HOME=" + home.path().toStdString(),
               "XDG_RUNTIME_DIR=" + runtime.path().toStdString(), "PATH=/usr/bin:/bin"};
        const std::string log = home.path().toStdString() + "/chromium.log";
        std::vector<std::string> first = args;
        first.push_back("--load-extension=" TOLVIN_BENCH_EXTENSION_DIR);
        first.push_back("http://site0.example/");
        browser = spawn(first, env, log);
        if (!tolvin::testing::pumpUntil(
                [&] { return frontTabs().value_or(std::vector<ActiveTab>()).size() == 1; }, 60)) {
            std::cerr << "Chromium did not connect\n";
            return false;
        }
        for (int w = 0; w < windows; ++w) {
            if (w > 0) {
                std::vector<std::string> more = args;
                more.push_back("--new-window");
                more.push_back("http://site" + std::to_string(w) + ".example/");
                const pid_t launcher = spawn(more, env, log);
                tolvin::testing::pumpUntil(
                    [&] { return ::waitpid(launcher, nullptr, WNOHANG) == launcher; }, 20);
                if (!tolvin::testing::pumpUntil(
                        [&] {
                            return frontTabs().value_or(std::vector<ActiveTab>()).size() ==
                                   static_cast<std::size_t>(w + 1);
                        },
                        20)) {
                    return false;
                }
            }
            for (int t = 1; t < tabsPerWindow; ++t) {
                tolvin::testing::httpRequest(devtoolsPort(), "PUT",
                                             "/json/new?http://site" + std::to_string(w) +
                                                 ".example/" + std::to_string(t));
            }
        }
        return true;
    }
};

ChromiumSession* session = nullptr;

void BM_ReadOfAConnectedBrowser(benchmark::State& state) {
    if (!session) {
        state.SkipWithError("Chromium did not start");
        return;
    }
    auto script = session->factory.create(BrowserScripts::readScriptText(chrome()));
    std::size_t windows = 0;
    for (auto _ : state) {
        ScriptErrorDictionary error;
        const auto reply = script->execute(&error);
        if (!reply) {
            state.SkipWithError(describe(error).c_str());
            return;
        }
        windows = BrowserScripts::parseReply(chrome(), *reply).size();
        benchmark::DoNotOptimize(windows);
    }
    state.counters["windows"] = static_cast<double>(windows);
}
BENCHMARK(BM_ReadOfAConnectedBrowser)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int sessionCpu(ChromiumSession& s, double seconds) {
    QtRunLoop runLoop;
    s.test.platform.runLoop = &runLoop;
    WebsiteBlockerService blocker(s.test.platform);
    blocker.blockWebsite("blocked.example");
    const pid_t host = hostOf(s.browser);
    const double selfBefore = cpuSeconds(::getpid());
    const double hostBefore = host ? cpuSeconds(host) : 0;
    // The plain event loop, as in the application.
    QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(),
                       &QCoreApplication::quit);
    QCoreApplication::exec();
    const double self = cpuSeconds(::getpid()) - selfBefore;
    const double hostUsed = host ? cpuSeconds(host) - hostBefore : 0;
    std::cout << "application side: " << 100.0 * self / seconds << " % of one core\n"
              << "host (pid " << host << "): " << 100.0 * hostUsed / seconds << " % of one core\n";
    blocker.unblockAll();
    s.test.platform.runLoop = &s.test.runLoop;
    return host ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    double cpuWindow = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--session-cpu=", 14) == 0) {
            cpuWindow = std::atof(argv[i] + 14);
        } else {
            rest.push_back(argv[i]);
        }
    }
    tolvin::testing::qtApplication();
    auto s = std::make_unique<ChromiumSession>();
    const bool started = s->start(cpuWindow > 0 ? 1 : 5, cpuWindow > 0 ? 1 : 4);
    if (cpuWindow > 0) {
        return started ? sessionCpu(*s, cpuWindow) : 1;
    }
    if (started) {
        session = s.get();
        tolvin::testing::pumpUntil(
            [&] { return s->frontTabs().value_or(std::vector<ActiveTab>()).size() == 5; }, 20);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
