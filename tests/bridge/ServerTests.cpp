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
#include "tests/linux_desktop/QtTestApplication.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

    bool logged(const std::string& part) {
        for (const auto& entry : test.log.errors) {
            if (entry.category == "BrowserBridge" &&
                entry.message.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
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

TEST_F(BridgeServerTest, AFrameOfTheWrongShapeIsIgnoredAndLogged) {
    workspace.add(901, "com.google.Chrome");
    auto host = connectHost(901, browserWith({frontTab(1, 2, "https://a.example/")}));
    host->send(R"({"type":"read","id":1,"windows":"everything"})");
    host->send("not json at all");
    EXPECT_TRUE(tolvin::testing::pumpUntil([&] { return test.log.errors.size() >= 2; }));
    EXPECT_TRUE(logged("unexpected shape"));
    EXPECT_TRUE(logged("not JSON"));
    ScriptErrorDictionary error;
    EXPECT_TRUE(read(&error)) << describe(error);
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
