#include "BrowserBridge/protocol/BridgeProtocol.h"
#include "BrowserBridge/protocol/FrameDecoder.h"
#include "FakeHost.h"
#include "Platform/Linux/Bridge/BridgeConnection.h"
#include "Platform/Linux/Bridge/BridgeInstaller.h"
#include "Platform/Linux/Bridge/BridgePeerCheck.h"
#include "Platform/Linux/Bridge/BridgeScriptFactory.h"
#include "Platform/Linux/Bridge/BridgeServer.h"
#include "Platform/Linux/Bridge/BrowserBridge.h"
#include "Platform/Testing/TestPlatform.h"
#include "TestWorkspace.h"
#include "Tolvin/Services/BrowserScripts.h"
#include "tests/linux_desktop/QtTestApplication.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tolvin;
using nlohmann::json;

namespace {

// The host started as a browser starts it: pipes for its input and output.
struct HostProcess {
    HostProcess(const std::string& origin, const std::string& runtimeDir) {
        int in[2], out[2], err[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
        const std::string runtime = "XDG_RUNTIME_DIR=" + runtimeDir;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            char* envp[] = {const_cast<char*>(runtime.c_str()), nullptr};
            char* argv[] = {const_cast<char*>(TOLVIN_TEST_BRIDGE_HOST),
                            const_cast<char*>(origin.c_str()), nullptr};
            ::execve(argv[0], argv, envp);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        toHost = in[1];
        fromHost = out[0];
        errors = err[0];
    }
    ~HostProcess() {
        closeInput();
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(fromHost);
        ::close(errors);
    }
    void closeInput() {
        if (toHost >= 0) {
            ::close(toHost);
            toHost = -1;
        }
    }
    int exitStatus() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errorText() {
        std::string text;
        char buffer[1024];
        for (ssize_t n; (n = ::read(errors, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    pid_t pid = -1;
    int toHost = -1;
    int fromHost = -1;
    int errors = -1;
};

TEST(BridgeHost, RefusesEveryOtherCaller) {
    const std::string origins[] = {"chrome-extension://abcdefghijklmnopabcdefghijklmnop/", "",
                                   "--help", std::string(bridge::kExtensionOrigin) + "x"};
    for (const std::string& origin : origins) {
        HostProcess host(origin, "/nonexistent");
        host.closeInput();
        EXPECT_EQ(host.exitStatus(), 2) << origin;
        EXPECT_NE(host.errorText().find("refusing"), std::string::npos) << origin;
    }
}

class BridgeHostRelay : public ::testing::Test {
protected:
    void SetUp() override {
        tolvin::testing::qtApplication();
        test.platform.workspace = &workspace;
        // The host's parent is the browser: here, this test.
        workspace.add(static_cast<int>(::getpid()), "com.google.Chrome");
    }
    bool helloArrived() {
        for (BridgeConnection* c : bridge.server().connections()) {
            if (c->browserPid() == static_cast<int>(::getpid())) {
                return true;
            }
        }
        return false;
    }
    std::string socketPath() const { return runtime.path().toStdString() + "/tolvin/bridge.sock"; }

    QTemporaryDir runtime;
    tolvin::testing::TestPlatform test;
    tolvin::testing::TestWorkspace workspace;
    BrowserBridge bridge{test.platform};
    BridgeScriptFactory factory{bridge};
};

TEST_F(BridgeHostRelay, WaitsForTheApplicationThenRelaysBothWaysUntilTheBrowserLeaves) {
    HostProcess host(bridge::kExtensionOrigin, runtime.path().toStdString());
    // Started before the application listens: it keeps trying.
    ASSERT_TRUE(bridge.listen(socketPath()));
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return helloArrived(); }, 10));

    // The extension's side, in native byte order; a message of the wrong shape
    // first, which the host drops.
    std::thread extension([&] {
        bridge::FrameDecoder decoder(bridge::ByteOrder::Native);
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(host.fromHost, buffer, sizeof buffer);
            if (n <= 0) {
                return;
            }
            decoder.feed({buffer, static_cast<std::size_t>(n)});
            if (auto payload = decoder.next()) {
                const json request = json::parse(*payload);
                const std::string junk =
                    bridge::encodeFrame(R"({"type":"hello"})", bridge::ByteOrder::Native);
                const json answer = {{"type", "read"},
                                     {"id", request["id"]},
                                     {"windows",
                                      {{{"windowId", 7},
                                        {"tabId", 70},
                                        {"tabIndex", 1},
                                        {"url", "https://blocked.example/"}}}}};
                const std::string frame =
                    junk + bridge::encodeFrame(answer.dump(), bridge::ByteOrder::Native);
                (void)!::write(host.toHost, frame.data(), frame.size());
                return;
            }
        }
    });
    const Browser& chrome = BrowserScripts::browsers()[1];
    ScriptErrorDictionary error;
    const auto reply = factory.create(BrowserScripts::readScriptText(chrome))->execute(&error);
    extension.join();
    ASSERT_TRUE(reply) << describe(error);
    const auto tabs = BrowserScripts::parseReply(chrome, *reply);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].url, "https://blocked.example/");

    host.closeInput();
    EXPECT_EQ(host.exitStatus(), 0);
    EXPECT_NE(host.errorText().find("unexpected shape"), std::string::npos);
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return !helloArrived(); }));
}

TEST_F(BridgeHostRelay, ExitsWhenTheApplicationCloses) {
    auto application = std::make_unique<BrowserBridge>(test.platform);
    ASSERT_TRUE(application->listen(socketPath()));
    HostProcess host(bridge::kExtensionOrigin, runtime.path().toStdString());
    ASSERT_TRUE(tolvin::testing::pumpUntil(
        [&] {
            const auto open = application->server().connections();
            return !open.empty() && open.front()->browserPid().has_value();
        },
        10));
    application.reset();
    EXPECT_EQ(host.exitStatus(), 0);
}

TEST_F(BridgeHostRelay, AnotherProcessOfTheUserCannotClaimARunningBrowser) {
    ASSERT_TRUE(bridge.listen(socketPath()));
    tolvin::testing::FakeHost impostor(socketPath());
    impostor.hello(static_cast<int>(::getpid()));
    impostor.serve([](const json&) { return std::nullopt; });
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return impostor.closedByPeer(); }));
    ASSERT_EQ(test.log.errors.size(), 1u);
    EXPECT_NE(test.log.errors[0].message.find("Refused a browser connection from process " +
                                              std::to_string(::getpid())),
              std::string::npos);
    EXPECT_NE(test.log.errors[0].message.find("not tolvin-bridge-host"), std::string::npos)
        << test.log.errors[0].message;
    EXPECT_FALSE(helloArrived());
    // The browser reads as not connected, not as answered by the impostor.
    ScriptErrorDictionary error;
    EXPECT_FALSE(factory.create(BrowserScripts::readScriptText(BrowserScripts::browsers()[1]))
                     ->execute(&error));
    EXPECT_NE(describe(error).find("not connected"), std::string::npos);
}

std::string executableOf(pid_t pid) {
    char target[4096];
    const ssize_t n =
        ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

TEST(BridgePeerCheck, AdmitsOnlyOurHostStartedByTheBrowserItNames) {
    tolvin::testing::qtApplication();
    HostProcess host(bridge::kExtensionOrigin, "/nonexistent");
    ASSERT_TRUE(tolvin::testing::pumpUntil(
        [&] { return executableOf(host.pid) == TOLVIN_TEST_BRIDGE_HOST; }));
    pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);

    const BridgePeerCheck check({TOLVIN_TEST_BRIDGE_HOST});
    struct Case {
        const char* name;
        int peer;
        std::int64_t browser;
        const char* refusal; // nullptr: admitted
    };
    const Case cases[] = {
        {"our host, started by the browser it names", host.pid, ::getpid(), nullptr},
        {"our host, naming another browser", host.pid, 4242, "not by the browser it names"},
        {"another program", ::getpid(), ::getppid(), "not tolvin-bridge-host"},
        {"a process that ended", gone, ::getpid(), "is gone"},
        {"no process", 0, ::getpid(), "unknown"},
    };
    for (const Case& c : cases) {
        const auto refusal = check.refusal(c.peer, c.browser);
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << c.name << ": " << *refusal;
        } else {
            ASSERT_TRUE(refusal) << c.name;
            EXPECT_NE(refusal->find(c.refusal), std::string::npos) << c.name << ": " << *refusal;
        }
    }
    // The installed path of the same file is the same program.
    const std::string link = std::string(::getenv("TMPDIR") ? ::getenv("TMPDIR") : "/tmp") +
                             "/tolvin-host-link-" + std::to_string(::getpid());
    ASSERT_EQ(::symlink(TOLVIN_TEST_BRIDGE_HOST, link.c_str()), 0);
    EXPECT_FALSE(BridgePeerCheck({link}).refusal(host.pid, ::getpid()));
    ::unlink(link.c_str());
}

std::string contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BridgeInstaller, RegistersTheHostWithTheBrowsersThatExist) {
    QTemporaryDir config;
    const std::string root = config.path().toStdString();
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    ::mkdir((root + "/chromium").c_str(), 0700);
    ::mkdir((root + "/net.imput.helium").c_str(), 0700);
    EXPECT_EQ(BridgeInstaller::browserFolders(),
              (std::vector<std::string>{root + "/chromium", root + "/net.imput.helium"}));

    tolvin::testing::RecordingLog log;
    BridgeInstaller::installForUser(&log);
    EXPECT_TRUE(log.errors.empty());
    const std::string manifest = root + "/chromium/NativeMessagingHosts/org.tolvin.bridge.json";
    const json written = json::parse(contents(manifest));
    EXPECT_EQ(written["name"], "org.tolvin.bridge");
    EXPECT_EQ(written["type"], "stdio");
    EXPECT_EQ(written["allowed_origins"], json{bridge::kExtensionOrigin});
    EXPECT_TRUE(written["path"].get<std::string>().starts_with("/"));
    EXPECT_EQ(::access(written["path"].get<std::string>().c_str(), X_OK), 0);
    EXPECT_EQ(contents(root + "/net.imput.helium/NativeMessagingHosts/org.tolvin.bridge.json"),
              contents(manifest));
    EXPECT_NE(::access((root + "/google-chrome").c_str(), F_OK), 0);

    // An unchanged manifest is left alone; another one is replaced.
    struct stat first {};
    ::stat(manifest.c_str(), &first);
    BridgeInstaller::installForUser(&log);
    struct stat second {};
    ::stat(manifest.c_str(), &second);
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_TRUE(BridgeInstaller::writeManifest(root + "/chromium", "/elsewhere/host", &log));
    EXPECT_EQ(json::parse(contents(manifest))["path"], "/elsewhere/host");

    // A folder that can't hold manifests is logged.
    ::mkdir((root + "/google-chrome").c_str(), 0700);
    std::ofstream(root + "/google-chrome/NativeMessagingHosts") << "not a folder";
    EXPECT_FALSE(BridgeInstaller::writeManifest(root + "/google-chrome", "/x", &log));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].message.find("Registering the browser bridge"), std::string::npos);
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
