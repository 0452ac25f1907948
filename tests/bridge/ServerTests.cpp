#include "BrowserBridge/protocol/BridgeProtocol.h"
#include "BrowserBridge/protocol/FrameDecoder.h"
#include "FakeHost.h"
#include "Platform/Linux/Bridge/BridgeConnection.h"
#include "Platform/Linux/Bridge/BridgeScriptFactory.h"
#include "Platform/Linux/Bridge/BridgeServer.h"
#include "Platform/Linux/Bridge/BrowserBridge.h"
#include "Platform/Testing/TestPlatform.h"
#include "TestWorkspace.h"
#include "Tolvin/Services/BrowserScripts.h"
#include "Tolvin/Services/WebsiteBlockerService.h"
#include "tests/linux_desktop/QtTestApplication.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tolvin;
using nlohmann::json;

namespace {

const Browser& chrome() {
    return BrowserScripts::browsers()[1];
}

json readAnswer(const json& request, json windows) {
    return {{"type", "read"}, {"id", request["id"]}, {"windows", std::move(windows)}};
}

json frontTab(int window, int tab, const std::string& url) {
    return {{"windowId", window}, {"tabId", tab}, {"tabIndex", 1}, {"url", url}};
}

// Answers reads with fixed windows and redirects with no errors.
tolvin::testing::FakeHost::Answer browserWith(json windows) {
    return [windows](const json& request) -> std::optional<std::string> {
        if (request["type"] == "read") {
            return readAnswer(request, windows).dump();
        }
        return json{{"type", "redirect"}, {"id", request["id"]}, {"errors", json::array()}}.dump();
    };
}

class BridgeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tolvin::testing::qtApplication();
        ASSERT_TRUE(dir.isValid());
        path = dir.path().toStdString() + "/tolvin/bridge.sock";
        test.platform.workspace = &workspace;
        // The test plays the host itself; the check of the real host program
        // has tests of its own.
        bridge.server().setHelloCheck({});
        ASSERT_TRUE(bridge.listen(path));
    }

    // The host connected and said hello.
    std::unique_ptr<tolvin::testing::FakeHost>
    connectHost(int pid, tolvin::testing::FakeHost::Answer answer) {
        const std::size_t before = helloCount();
        auto host = std::make_unique<tolvin::testing::FakeHost>(path);
        EXPECT_TRUE(host->isConnected());
        host->hello(pid);
        host->serve(std::move(answer));
        EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return helloCount() > before; }));
        return host;
    }

    std::size_t helloCount() {
        std::size_t n = 0;
        for (BridgeConnection* c : bridge.server().connections()) {
            n += c->browserPid().has_value();
        }
        return n;
    }

    std::optional<EventDescriptor> run(const std::string& source, ScriptErrorDictionary* error) {
        return factory.create(source)->execute(error);
    }

    std::optional<EventDescriptor> read(ScriptErrorDictionary* error = nullptr) {
        return run(BrowserScripts::readScriptText(chrome()), error);
    }

    bool logged(const std::string& part) { return timesLogged(part) > 0; }

    std::size_t timesLogged(const std::string& part, const char* category = "BrowserBridge") {
        std::size_t n = 0;
        for (const auto& entry : test.log.errors) {
            n += entry.category == category && entry.message.find(part) != std::string::npos;
        }
        return n;
    }

    QTemporaryDir dir;
    std::string path;
    tolvin::testing::TestPlatform test;
    tolvin::testing::TestWorkspace workspace;
    BrowserBridge bridge{test.platform};
    BridgeScriptFactory factory{bridge};
};

TEST_F(BridgeServerTest, TheSocketFolderIsOurs) {
    struct stat info {};
    ASSERT_EQ(::stat((dir.path().toStdString() + "/tolvin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(BridgeServerTest, ReadsTheFrontTabOfEveryWindowAndRedirectsByIt) {
    workspace.add(4242, "com.google.Chrome");
    auto host = connectHost(
        4242,
        browserWith(
            {frontTab(10, 100, "https://blocked.example/"),
             {{"windowId", 11}, {"tabId", nullptr}, {"tabIndex", nullptr}, {"url", nullptr}}}));
    ScriptErrorDictionary error;
    const auto reply = read(&error);
    ASSERT_TRUE(reply) << describe(error);
    const auto tabs = BrowserScripts::parseReply(chrome(), *reply);
    // The window without a front tab has missing values and is left out.
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].url, "https://blocked.example/");
    EXPECT_TRUE(reply->atIndex(2)->atIndex(2)->isMissingValue());

    ASSERT_TRUE(run(BrowserScripts::redirectScriptText(chrome(), tabs), &error)) << describe(error);
    const auto requests = host->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["tabs"], (json{{{"windowId", 10}, {"tabId", 100}}}));

    // A browser not in the workspace, or of another identifier, does not answer.
    EXPECT_EQ(
        run(BrowserScripts::readScriptText(BrowserScripts::browsers()[4]), &error)->numberOfItems(),
        0);
}

TEST_F(BridgeServerTest, InstancesOfOneBrowserKeepDistinctWindowsAndGetTheirOwnRedirects) {
    workspace.add(501, "com.google.Chrome");
    workspace.add(502, "com.google.Chrome");
    auto first = connectHost(501, browserWith({frontTab(1, 5, "https://a.example/")}));
    auto second = connectHost(502, browserWith({frontTab(1, 5, "https://b.example/")}));
    ScriptErrorDictionary error;
    const auto reply = read(&error);
    ASSERT_TRUE(reply) << describe(error);
    const auto tabs = BrowserScripts::parseReply(chrome(), *reply);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_NE(tabs[0].specifier, tabs[1].specifier);

    const ActiveTab& ofSecond = tabs[0].url == "https://b.example/" ? tabs[0] : tabs[1];
    ASSERT_TRUE(run(BrowserScripts::redirectScriptText(chrome(), {ofSecond}), &error))
        << describe(error);
    EXPECT_EQ(first->requests().size(), 1u);
    ASSERT_EQ(second->requests().size(), 2u);
    EXPECT_EQ(second->requests()[1]["tabs"], (json{{{"windowId", 1}, {"tabId", 5}}}));

    // A window no instance owns is an error; the others are still redirected.
    const std::vector<ActiveTab> mixed = {{"tab id 5 of window id 999", "x"}, ofSecond};
    EXPECT_FALSE(run(BrowserScripts::redirectScriptText(chrome(), mixed), &error));
    EXPECT_EQ(std::get<std::int64_t>(error.at(kScriptErrorNumber)), -1728);
    EXPECT_EQ(second->requests().size(), 3u);
}

TEST_F(BridgeServerTest, FailedCallsAreExecuteErrors) {
    struct Case {
        const char* name;
        tolvin::testing::FakeHost::Answer answer;
        std::int64_t number;
    };
    const Case cases[] = {
        {"silent", [](const json&) { return std::nullopt; }, -1712},
        {"wrong shape",
         [](const json& r) {
             return std::optional(json{{"type", "read"}, {"id", r["id"]}, {"windows", 3}}.dump());
         },
         -1702},
        {"error answer",
         [](const json& r) {
             return std::optional(
                 json{{"type", "error"}, {"id", r["id"]}, {"message", "no windows"}}.dump());
         },
         -10000},
    };
    int pid = 600;
    for (const Case& c : cases) {
        workspace.apps.clear();
        workspace.add(++pid, "com.google.Chrome");
        auto host = connectHost(pid, c.answer);
        ScriptErrorDictionary error;
        EXPECT_FALSE(read(&error)) << c.name;
        EXPECT_EQ(std::get<std::int64_t>(error[kScriptErrorNumber]), c.number) << c.name;
        EXPECT_FALSE(std::get<std::string>(error[kScriptErrorMessage]).empty());
        host->close();
        tolvin::testing::pumpUntil([&] { return helloCount() == 0; });
    }
}

TEST_F(BridgeServerTest, ALostConnectionIsAnExecuteErrorAndItsNextHostIsServed) {
    workspace.add(700, "com.google.Chrome");
    auto host = connectHost(700, [](const json&) { return std::nullopt; });
    host->close();
    ScriptErrorDictionary error;
    // Before or after the application noticed: an error, or no browser.
    const auto reply = read(&error);
    if (reply) {
        EXPECT_EQ(reply->numberOfItems(), 0);
    } else {
        EXPECT_EQ(std::get<std::int64_t>(error[kScriptErrorNumber]), -609);
    }
    auto again = connectHost(700, browserWith({frontTab(3, 4, "https://a.example/")}));
    const auto next = read(&error);
    ASSERT_TRUE(next) << describe(error);
    EXPECT_EQ(BrowserScripts::parseReply(chrome(), *next).size(), 1u);
}

TEST_F(BridgeServerTest, AnAnswerArrivingInPiecesIsBuffered) {
    workspace.add(800, "com.google.Chrome");
    auto host = std::make_unique<tolvin::testing::FakeHost>(path);
    host->hello(800);
    tolvin::testing::FakeHost* raw = host.get();
    host->serve([raw](const json& r) -> std::optional<std::string> {
        const std::string frame =
            bridge::encodeFrame(readAnswer(r, {frontTab(1, 2, "https://a.example/")}).dump(),
                                bridge::ByteOrder::Network);
        for (char c : frame) {
            raw->sendRaw(std::string(1, c));
        }
        return std::nullopt;
    });
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return helloCount() == 1; }));
    ScriptErrorDictionary error;
    const auto reply = read(&error);
    ASSERT_TRUE(reply) << describe(error);
    EXPECT_EQ(BrowserScripts::parseReply(chrome(), *reply).size(), 1u);
}

TEST_F(BridgeServerTest, AnOversizedFrameClosesTheConnection) {
    workspace.add(900, "com.google.Chrome");
    auto host = connectHost(900, [](const json&) { return std::nullopt; });
    const std::uint32_t length = htonl(static_cast<std::uint32_t>(bridge::kMaxMessageBytes + 1));
    host->sendRaw(std::string(reinterpret_cast<const char*>(&length), 4));
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return host->closedByPeer(); }));
    EXPECT_TRUE(logged("over the limit"));
    EXPECT_EQ(helloCount(), 0u);
}

TEST_F(BridgeServerTest, FramesOfTheWrongShapeAreIgnoredAndEachKindLoggedOnce) {
    workspace.add(901, "com.google.Chrome");
    auto host = connectHost(901, browserWith({frontTab(1, 2, "https://a.example/")}));
    for (int i = 0; i < 50; ++i) {
        host->send(R"({"type":"read","id":1,"windows":"everything"})");
        host->send("not json at all");
    }
    host->send(bridge::BridgeMessage::hello(901, "/x").encode());
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return test.log.errors.size() >= 3; }));
    tolvin::testing::pumpFor(0.2);
    EXPECT_EQ(timesLogged("unexpected shape"), 1u);
    EXPECT_EQ(timesLogged("not JSON"), 1u);
    EXPECT_EQ(timesLogged("a second hello"), 1u);
    ScriptErrorDictionary error;
    EXPECT_TRUE(read(&error)) << describe(error);
}

TEST_F(BridgeServerTest, AnEmptyFrameIsAProtocolErrorThatClosesTheConnection) {
    workspace.add(902, "com.google.Chrome");
    auto host = connectHost(902, [](const json&) { return std::nullopt; });
    host->sendRaw(std::string(4 * 1000, '\0'));
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return host->closedByPeer(); }));
    EXPECT_EQ(timesLogged("an empty message"), 1u);
    EXPECT_EQ(helloCount(), 0u);
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

TEST_F(BridgeServerTest, AFloodNeitherHoldsUpTheEventLoopNorGrowsMemory) {
    workspace.add(903, "com.google.Chrome");
    tolvin::testing::FakeHost host(path);
    host.hello(903);
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return helloCount() == 1; }));
    // Answers to no request, as fast as the socket takes them, until the test
    // has seen what it needs (or for 20 s, so that a frozen loop ends too).
    std::string chunk;
    while (chunk.size() < 256 * 1024) {
        chunk += bridge::encodeFrame("7", bridge::ByteOrder::Network);
    }
    std::atomic<bool> stop = false;
    std::atomic<bool> flooding = true;
    std::thread flood([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop && std::chrono::steady_clock::now() < end) {
            host.sendRaw(chunk);
        }
        flooding = false;
    });
    const long before = residentKilobytes();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    const bool turning = tolvin::testing::pumpUntil([&] { return ticks >= 50; }, 60);
    const bool turnedDuringFlood = flooding;
    // A call waits no longer than its deadline, however full the socket stays.
    ScriptErrorDictionary error;
    read(&error);
    const bool calledDuringFlood = flooding;
    const long grown = residentKilobytes() - before;
    stop = true;
    host.close();
    flood.join();
    EXPECT_TRUE(turning);
    EXPECT_TRUE(turnedDuringFlood) << "the event loop stood still while the flood lasted";
    EXPECT_TRUE(calledDuringFlood) << "the read waited until the flood ended";
    EXPECT_LT(grown, 64 * 1024) << "kB";
}

TEST_F(BridgeServerTest, AHostThatSaysNoHelloIsClosedAfterAFewSeconds) {
    tolvin::testing::FakeHost silent(path);
    silent.serve([](const json&) { return std::nullopt; });
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return silent.closedByPeer(); }, 30));
    EXPECT_EQ(timesLogged("no hello within 5 s"), 1u);
    EXPECT_TRUE(bridge.server().connections().empty());
}

TEST_F(BridgeServerTest, ConnectionsAreCappedInAllAndPerBrowser) {
    std::vector<std::unique_ptr<tolvin::testing::FakeHost>> hosts;
    // One browser: four hosts are served, the fifth is refused.
    workspace.add(904, "com.google.Chrome");
    for (int i = 0; i < 4; ++i) {
        hosts.push_back(connectHost(904, browserWith({})));
    }
    auto fifth = std::make_unique<tolvin::testing::FakeHost>(path);
    fifth->hello(904);
    fifth->serve([](const json&) { return std::nullopt; });
    ASSERT_TRUE(tolvin::testing::pumpUntil([&] { return fifth->closedByPeer(); }));
    EXPECT_EQ(timesLogged("has 4 connections already"), 1u);
    EXPECT_EQ(helloCount(), 4u);

    // In all: connections beyond the cap are closed at once, logged once.
    while (hosts.size() < BridgeServer::kMaxConnections) {
        hosts.push_back(std::make_unique<tolvin::testing::FakeHost>(path));
    }
    ASSERT_TRUE(tolvin::testing::pumpUntil(
        [&] { return bridge.server().connections().size() == BridgeServer::kMaxConnections; }));
    std::vector<std::unique_ptr<tolvin::testing::FakeHost>> extra;
    for (int i = 0; i < 3; ++i) {
        extra.push_back(std::make_unique<tolvin::testing::FakeHost>(path));
        extra.back()->serve([](const json&) { return std::nullopt; });
    }
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] {
        return std::all_of(extra.begin(), extra.end(), [](auto& h) { return h->closedByPeer(); });
    }));
    EXPECT_EQ(timesLogged("connections are open"), 1u);
    EXPECT_EQ(bridge.server().connections().size(), BridgeServer::kMaxConnections);
}

TEST_F(BridgeServerTest, OutOfDescriptorsAcceptingPausesInsteadOfSpinning) {
    // The connection waits in the backlog while the process has no descriptor left.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    tolvin::testing::FakeHost host(path);
    ASSERT_TRUE(host.isConnected());
    rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        fillers.push_back(fd);
    }
    int wakeUps = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto counting =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QEventLoop window;
    QTimer::singleShot(1500, &window, &QEventLoop::quit);
    window.exec();
    QObject::disconnect(counting);
    for (int fd : fillers) {
        ::close(fd);
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_LT(wakeUps, 50);
    EXPECT_EQ(timesLogged("Too many open files"), 1u);
    // Accepting goes on once descriptors are free again.
    host.hello(905);
    workspace.add(905, "com.google.Chrome");
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return helloCount() == 1; }));
}

TEST_F(BridgeServerTest, ARunningBrowserWithoutItsExtensionReadsAsAFailedScript) {
    workspace.add(906, "com.google.Chrome");
    ScriptErrorDictionary error;
    EXPECT_FALSE(read(&error));
    EXPECT_EQ(std::get<std::int64_t>(error.at(kScriptErrorNumber)), -609);
    EXPECT_NE(describe(error).find("extension is not connected"), std::string::npos);
    EXPECT_FALSE(run(
        BrowserScripts::redirectScriptText(chrome(), {{"tab id 1 of window id 1", "x"}}), &error));
    EXPECT_NE(describe(error).find("extension is not connected"), std::string::npos);

    // The website blocker logs it at each check; a browser that does not run is quiet.
    test.platform.scripts = &factory;
    WebsiteBlockerService blocker(test.platform);
    blocker.blockWebsite("blocked.example");
    test.runLoop.advance(2.0);
    test.runLoop.advance(2.0);
    EXPECT_EQ(timesLogged("Reading com.google.Chrome tabs failed: ", "WebsiteBlocker"), 2u);
    EXPECT_EQ(timesLogged("extension is not connected", "WebsiteBlocker"), 2u);
    EXPECT_EQ(test.log.errors.size(), 2u);
}

TEST_F(BridgeServerTest, APeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The other user must be able to reach the socket for the peer check to matter.
    ::chmod((dir.path().toStdString() + "/tolvin").c_str(), 0777);
    ::chmod(dir.path().toStdString().c_str(), 0777);
    ::chmod(path.c_str(), 0777);
    // Everything the child needs is made before fork(): it only makes system calls.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const std::string hello =
        bridge::encodeFrame(R"({"type":"hello","version":1,"browser":{"pid":1,"exe":"/x"}})",
                            bridge::ByteOrder::Network);
    const uid_t uid = nobody->pw_uid;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(uid) != 0) {
            ::_exit(3);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(4);
        }
        ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
        ::_exit(0);
    }
    int status = 0;
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return logged("Refused a browser connection"); }));
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(logged("from user " + std::to_string(nobody->pw_uid)));
    EXPECT_EQ(bridge.server().connections().size(), 0u);
}

} // namespace
