// The bridge end to end: Debian's Chromium with our extension and host, the
// real website blocker, script interpreter and X11 workspace.

#include "ChromiumCommand.h"
#include "LoopbackHttpServer.h"
#include "Platform/Linux/Bridge/BridgeConnection.h"
#include "Platform/Linux/Bridge/BridgeInstaller.h"
#include "Platform/Linux/Bridge/BridgeRegistration.h"
#include "Platform/Linux/Bridge/BridgeScriptFactory.h"
#include "Platform/Linux/Bridge/BridgeServer.h"
#include "Platform/Linux/Bridge/BrowserBridge.h"
#include "Platform/Linux/X11/X11Workspace.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/BlockAlertPresenting.h"
#include "Tolvin/Services/BrowserScripts.h"
#include "Tolvin/Services/WebsiteBlockerService.h"
#include "tests/linux_desktop/QtTestApplication.h"
#include "tests/linux_x11/PrivateDisplay.h"

#include <QTemporaryDir>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvin;
using nlohmann::json;

namespace {

const Browser& chrome() {
    return BrowserScripts::browsers()[1];
}

class RecordingPresenter : public BlockAlertPresenting {
public:
    void presentBlocked(const std::string& name, BlockTarget) override { names.push_back(name); }
    std::vector<std::string> names;
};

// Chromium in a process group of its own, so that all of it can be killed.
class ChromiumProcess {
public:
    ChromiumProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& logPath) {
        std::vector<std::string> a = args;
        std::vector<std::string> e = env;
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (auto& s : a) {
            argv.push_back(s.data());
        }
        for (auto& s : e) {
            envp.push_back(s.data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setsid();
            const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~ChromiumProcess() { stop(); }
    void stop() {
        if (m_pid > 0) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
};

std::vector<pid_t> childrenRunning(pid_t parent, const std::string& executable) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        int ppid = 0;
        std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid);
        char target[4096];
        const std::string link = "/proc/" + std::to_string(pid) + "/exe";
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (ppid == parent && n > 0 &&
            std::string(target, static_cast<std::size_t>(n)) == executable) {
            found.push_back(pid);
        }
    }
    if (proc) {
        ::closedir(proc);
    }
    return found;
}

// The components and the application's side; each test starts its browser.
class ChromiumFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tolvin::testing::qtApplication();
        binary = tolvin::testing::chromiumBinary();
        TOLVIN_REQUIRE_COMPONENT(!binary.empty(), "chromium is not installed");
        display = std::make_unique<tolvin::testing::PrivateDisplay>();
        TOLVIN_REQUIRE_COMPONENT(display->ok(), display->failure());
        workspace = std::make_unique<X11Workspace>();
        TOLVIN_REQUIRE_COMPONENT(workspace->isConnected(), "no X server");
        ASSERT_TRUE(runtime.isValid() && profile.isValid() && config.isValid());
        ::chmod(runtime.path().toLocal8Bit().constData(), 0700);
        ASSERT_GT(http.port(), 0);

        test.platform.workspace = workspace.get();
        test.platform.scripts = &factory;
        BlockAlertPresenting::setShared(&alerts);
        ASSERT_TRUE(bridge.listen(runtime.path().toStdString() + "/tolvin/bridge.sock"));
        environment = {"DISPLAY=" + qEnvironmentVariable("DISPLAY").toStdString(),
                       "HOME=" + config.path().toStdString(),
                       "XDG_CONFIG_HOME=" + configHome(),
                       "XDG_CACHE_HOME=" + config.path().toStdString() + "/cache",
                       "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
                       "PATH=/usr/bin:/bin"};
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            environment.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + bus);
        }
    }

    // The browser's configuration folder of this test's user.
    std::string configHome() const { return config.path().toStdString() + "/config"; }

    // Chromium with its profile in `folder`, on an allowed page.
    void launch(const std::string& folder, bool withExtension) {
        profileDir = folder;
        const std::string port = std::to_string(http.port());
        baseArgs = {binary};
        for (auto& arg : tolvin::testing::chromiumTestArguments(profileDir)) {
            baseArgs.push_back(std::move(arg));
        }
        baseArgs.push_back("--remote-debugging-port=0");
        baseArgs.push_back("--host-resolver-rules=MAP blocked.example 127.0.0.1:" + port +
                           ", MAP www.blocked.example 127.0.0.1:" + port +
                           ", MAP allowed.example 127.0.0.1:" + port + ", MAP * ~NOTFOUND");
        std::vector<std::string> first = baseArgs;
        if (withExtension) {
            first.push_back("--load-extension=" + std::string(TOLVIN_TEST_EXTENSION_DIR));
        }
        first.push_back(url("allowed.example", "/"));
        browser = std::make_unique<ChromiumProcess>(first, environment, logPath());
    }

    void TearDown() override {
        BlockAlertPresenting::setShared(nullptr);
        launchers.clear();
        if (browser) {
            browser->stop();
        }
    }

    std::string url(const std::string& host, const std::string& path) const {
        return "http://" + host + path;
    }

    bool chromeRunning() {
        for (const auto& app : workspace->runningApplications()) {
            if (app->bundleIdentifier() == "com.google.Chrome") {
                browserPid = app->processIdentifier();
                return true;
            }
        }
        return false;
    }

    bool connected() {
        for (BridgeConnection* c : bridge.server().connections()) {
            if (c->browserPid() == browserPid) {
                return true;
            }
        }
        return false;
    }

    std::optional<std::vector<ActiveTab>> frontTabs() {
        auto script = factory.create(BrowserScripts::readScriptText(chrome()));
        ScriptErrorDictionary error;
        const auto reply = script->execute(&error);
        if (!reply) {
            return std::nullopt;
        }
        return BrowserScripts::parseReply(chrome(), *reply);
    }

    // Waits until the browser's front tabs satisfy `done`.
    bool frontTabsBecome(const std::function<bool(const std::vector<ActiveTab>&)>& done,
                         double seconds = 20) {
        return tolvin::testing::pumpUntil(
            [&] {
                const auto tabs = frontTabs();
                return tabs && done(*tabs);
            },
            seconds);
    }

    static bool anyAt(const std::vector<ActiveTab>& tabs, const std::string& prefix) {
        for (const ActiveTab& t : tabs) {
            if (t.url.starts_with(prefix)) {
                return true;
            }
        }
        return false;
    }

    // The invocation hands its window to the running browser; tests wait for
    // the window itself.
    void openWindow(const std::string& address) {
        std::vector<std::string> args = baseArgs;
        args.push_back("--new-window");
        args.push_back(address);
        launchers.push_back(std::make_unique<ChromiumProcess>(args, environment, logPath()));
    }

    std::string logPath() const { return config.path().toStdString() + "/chromium.log"; }

    int devtoolsPort() {
        std::ifstream file(profileDir + "/DevToolsActivePort");
        int port = 0;
        file >> port;
        return port;
    }

    // A new front tab in the last active window; returns its target id.
    std::string openTab(const std::string& address) {
        const auto body =
            tolvin::testing::httpRequest(devtoolsPort(), "PUT", "/json/new?" + address);
        const json target = json::parse(body, nullptr, false);
        return target.is_object() ? target.value("id", "") : "";
    }

    void activate(const std::string& target) {
        tolvin::testing::httpRequest(devtoolsPort(), "GET", "/json/activate/" + target);
    }

    void check() { test.runLoop.advance(2.0); }

    std::string describeLog() const {
        std::string text;
        for (const auto& e : test.log.errors) {
            text += e.category + ": " + e.message + "\n";
        }
        return text;
    }

    bool loggedReadingFailure() {
        for (const auto& e : test.log.errors) {
            if (e.category == "WebsiteBlocker" &&
                e.message.starts_with("Reading com.google.Chrome tabs failed: ")) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<tolvin::testing::PrivateDisplay> display;
    std::unique_ptr<X11Workspace> workspace;
    QTemporaryDir runtime;
    QTemporaryDir profile;
    QTemporaryDir config;
    tolvin::testing::LoopbackHttpServer http;
    tolvin::testing::TestPlatform test;
    BrowserBridge bridge{test.platform};
    BridgeScriptFactory factory{bridge};
    RecordingPresenter alerts;
    WebsiteBlockerService blocker{test.platform};
    std::string binary;
    std::string profileDir;
    std::vector<std::string> baseArgs;
    std::vector<std::string> environment;
    std::unique_ptr<ChromiumProcess> browser;
    std::vector<std::unique_ptr<ChromiumProcess>> launchers;
    int browserPid = 0;
};

// Chromium with our extension and host, connected.
class ChromiumBridgeTest : public ChromiumFixture {
protected:
    void SetUp() override {
        ChromiumFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(BridgeInstaller::writeManifest(profile.path().toStdString(),
                                                   TOLVIN_TEST_BRIDGE_HOST, &test.log));
        launch(profile.path().toStdString(), true);
        ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return chromeRunning() && connected(); }, 60))
            << "Chromium did not connect through the bridge";
    }
};

TEST_F(ChromiumBridgeTest, TheBlockedFrontTabGoesToAboutBlankAndOnlyIt) {
    openWindow(url("blocked.example", "/news"));
    ASSERT_TRUE(frontTabsBecome([](const auto& tabs) {
        return tabs.size() == 2 && anyAt(tabs, "http://blocked.example/news") &&
               anyAt(tabs, "http://allowed.example/");
    }));
    const auto before = *frontTabs();

    blocker.blockWebsite("https://www.Blocked.example/");
    check();
    EXPECT_EQ(alerts.names, std::vector<std::string>{"blocked.example"});
    EXPECT_TRUE(frontTabsBecome([&](const auto& tabs) {
        if (tabs.size() != 2) {
            return false;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const bool wasBlocked = before[i].url.starts_with("http://blocked.example/");
            if (tabs[i].specifier != before[i].specifier ||
                tabs[i].url != (wasBlocked ? std::string("about:blank") : before[i].url)) {
                return false;
            }
        }
        return true;
    }));

    // A blocked site in a background tab stays until it comes to the front.
    const std::string background = openTab(url("blocked.example", "/later"));
    ASSERT_FALSE(background.empty());
    ASSERT_FALSE(openTab(url("allowed.example", "/front")).empty());
    ASSERT_TRUE(frontTabsBecome([](const auto& tabs) {
        return anyAt(tabs, "http://allowed.example/front") &&
               !anyAt(tabs, "http://blocked.example");
    }));
    check();
    EXPECT_EQ(alerts.names.size(), 1u);
    const json targets = json::parse(
        tolvin::testing::httpRequest(devtoolsPort(), "GET", "/json/list"), nullptr, false);
    bool stillThere = false;
    for (const json& t : targets) {
        stillThere |= t.value("id", "") == background &&
                      t.value("url", "").starts_with("http://blocked.example/later");
    }
    EXPECT_TRUE(stillThere) << targets.dump();

    activate(background);
    ASSERT_TRUE(frontTabsBecome(
        [](const auto& tabs) { return anyAt(tabs, "http://blocked.example/later"); }));
    check();
    EXPECT_EQ(alerts.names.size(), 2u);
    EXPECT_TRUE(
        frontTabsBecome([](const auto& tabs) { return !anyAt(tabs, "http://blocked.example"); }));
}

TEST_F(ChromiumBridgeTest, AfterTheHostIsKilledTheReadFailsAndTheExtensionComesBack) {
    blocker.blockWebsite("blocked.example");
    const auto hosts = childrenRunning(browserPid, TOLVIN_TEST_BRIDGE_HOST);
    ASSERT_EQ(hosts.size(), 1u);
    ::kill(hosts[0], SIGKILL);
    // At once, before the extension connects again.
    check();
    EXPECT_TRUE(loggedReadingFailure());

    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return connected(); }, 20))
        << "the extension did not connect again";
    ASSERT_FALSE(openTab(url("blocked.example", "/again")).empty());
    ASSERT_TRUE(frontTabsBecome(
        [](const auto& tabs) { return anyAt(tabs, "http://blocked.example/again"); }));
    check();
    EXPECT_EQ(alerts.names, std::vector<std::string>{"blocked.example"});
    EXPECT_TRUE(
        frontTabsBecome([](const auto& tabs) { return !anyAt(tabs, "http://blocked.example"); }));
}

} // namespace

namespace {

TEST_F(ChromiumFixture, ABrowserRunningWithoutTheExtensionIsLoggedAtEachCheck) {
    launch(profile.path().toStdString(), false);
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return chromeRunning(); }, 60));
    blocker.blockWebsite("blocked.example");
    check();
    check();
    std::size_t failures = 0;
    for (const auto& e : test.log.errors) {
        failures +=
            e.message.starts_with("Reading com.google.Chrome tabs failed: ") &&
            e.message.find("The Tolvin Bridge extension is not connected") != std::string::npos;
    }
    EXPECT_EQ(failures, 2u) << describeLog();
}

TEST_F(ChromiumFixture, ABrowserFirstStartedWhileTheApplicationRunsIsRegisteredAndConnects) {
    const std::string folder = configHome() + "/chromium";
    ::mkdir(configHome().c_str(), 0700);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    BridgeRegistration registration(&test.log);
    registration.start();
    ASSERT_NE(::access(folder.c_str(), F_OK), 0);

    // Its first start makes the browser's folder in the configuration folder.
    launch(folder, true);
    const bool reached =
        tolvin::testing::pumpUntil([&] { return chromeRunning() && connected(); }, 90);
    saved ? ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(reached) << "the browser never reached the application";
    EXPECT_EQ(::access((folder + "/NativeMessagingHosts/org.tolvin.bridge.json").c_str(), R_OK), 0);
    EXPECT_TRUE(test.log.errors.empty()) << describeLog();
}

} // namespace
