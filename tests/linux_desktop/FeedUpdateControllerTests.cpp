#include "Platform/Linux/Desktop/FeedUpdateController.h"
#include "Platform/Linux/Desktop/FeedUpdateFramework.h"
#include "Platform/Testing/TestPlatform.h"
#include "QtTestApplication.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace tolvin {
namespace {

using testing::pumpUntil;

// Answers every request with one canned HTTP response, then closes; a response
// without a length is left running on, so the client must stop reading by itself.
class FeedServer {
public:
    FeedServer() {
        testing::qtApplication(); // sockets need the loop's dispatcher
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_requestText += socket->readAll();
                    if (!m_requestText.contains("\r\n\r\n")) {
                        return;
                    }
                    m_requestText.clear();
                    ++requests;
                    socket->write(response);
                    // Closing would end a body without a length, and a close that
                    // races Qt's read makes it send the request once more.
                    if (m_closeAfterResponse) {
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString address() const {
        return QStringLiteral("http://127.0.0.1:%1/feed.json").arg(m_server.serverPort());
    }
    void serve(const QByteArray& body, bool withLength = true, int status = 200) {
        response = "HTTP/1.1 " + QByteArray::number(status) +
                   " X\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (withLength) {
            response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        }
        response += "\r\n" + body;
        m_closeAfterResponse = withLength;
    }

    QByteArray response;
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_requestText;
    bool m_closeAfterResponse = true;
};

QByteArray feedOf(const char* version) {
    return QByteArray(R"({"version": ")") + version +
           R"(", "releasePage": "https://tolvin.example/releases", "notes": "<b>Faster</b>"})";
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class FeedUpdateControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::qtApplication();
        platform.appInfo.info[kShortVersionInfoKey] = "1.0";
    }

    std::unique_ptr<FeedUpdateController> start(const QString& feed) {
        auto controller = framework.startController(feed.toStdString());
        return std::unique_ptr<FeedUpdateController>(
            static_cast<FeedUpdateController*>(controller.release()));
    }

    // The dialog of a finished check: its text and informative text.
    static std::pair<QString, QString> shown(FeedUpdateController& controller) {
        EXPECT_TRUE(
            pumpUntil([&] { return controller.canCheckForUpdates() && controller.dialog(); }));
        if (!controller.dialog()) {
            return {};
        }
        return {controller.dialog()->text(), controller.dialog()->informativeText()};
    }

    tolvin::testing::TestPlatform platform;
    FeedUpdateFramework framework{platform.platform};
    FeedServer server;
};

TEST_F(FeedUpdateControllerTest, AskedChecksShowWhatTheFeedSays) {
    const QByteArray large(100 * 1024, ' ');
    const struct {
        const char* name;
        QByteArray body;
        bool withLength;
        int status;
        const char* text;
        const char* detail;
    } cases[] = {
        {"newer", feedOf("1.2.3"), true, 200, "A new version of Tolvin is available!", "1.2.3"},
        {"same", feedOf("1.0.0"), true, 200, "You\u2019re up to date!", "1.0"},
        {"older", feedOf("0.9.12"), true, 200, "You\u2019re up to date!", "1.0"},
        {"malformed", R"({"version": 1.2})", true, 200, "Update Error!", "could not be read"},
        {"oversized", feedOf("2.0") + large, true, 200, "Update Error!", "larger than 64 KiB"},
        {"oversized, no length", feedOf("2.0") + large, false, 200, "Update Error!",
         "larger than 64 KiB"},
        {"not found", feedOf("2.0"), true, 404, "Update Error!", "404"},
    };
    for (const auto& c : cases) {
        server.serve(c.body, c.withLength, c.status);
        auto controller = start(server.address());
        controller->checkForUpdates();
        const auto [text, detail] = shown(*controller);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_TRUE(detail.contains(QString::fromUtf8(c.detail)))
            << c.name << ": " << detail.toStdString();
    }
    EXPECT_EQ(server.requests, static_cast<int>(std::size(cases)));
}

TEST_F(FeedUpdateControllerTest, NonHttpsFeedsAreRefusedWithoutAnyRequest) {
    server.serve(feedOf("2.0"));
    for (const QString& feed :
         {QStringLiteral("http://tolvin.example/feed.json"),
          server.address().replace(QStringLiteral("http:"), QStringLiteral("ftp:"))}) {
        auto controller = start(feed);
        controller->checkForUpdates();
        EXPECT_EQ(shown(*controller).first, "Update Error!") << feed.toStdString();
    }
    EXPECT_EQ(server.requests, 0);
}

TEST_F(FeedUpdateControllerTest, TheNewVersionDialogOpensOnlyTheReleasePage) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    server.serve(feedOf("1.2.3"));
    auto controller = start(server.address());
    controller->checkForUpdates();
    shown(*controller);
    ASSERT_TRUE(controller->dialog());
    EXPECT_EQ(controller->dialog()->textFormat(), Qt::PlainText);
    EXPECT_EQ(controller->dialog()->detailedText(), "<b>Faster</b>");
    for (QAbstractButton* button : controller->dialog()->buttons()) {
        if (button->text() == QStringLiteral("Open Download Page")) {
            button->click();
        }
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl("https://tolvin.example/releases")});
}

TEST_F(FeedUpdateControllerTest, CannotCheckWhileACheckRuns) {
    server.serve(feedOf("1.0"));
    auto controller = start(server.address());
    std::vector<bool> seen;
    auto subscription =
        controller->observeCanCheckForUpdates([&](bool can) { seen.push_back(can); }, true);
    controller->checkForUpdates();
    controller->checkForUpdates(); // ignored while the first runs
    EXPECT_FALSE(controller->canCheckForUpdates());
    shown(*controller);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(server.requests, 1);
}

TEST_F(FeedUpdateControllerTest, AutomaticChecksRunAtMostOnceADayWhileEnabled) {
    server.serve(feedOf("1.0"));
    auto controller = start(server.address());
    EXPECT_TRUE(controller->automaticallyChecksForUpdates());
    platform.runLoop.advance(FeedUpdateController::kLaunchDelay - 1);
    EXPECT_EQ(server.requests, 0);
    platform.runLoop.advance(1);
    ASSERT_TRUE(
        pumpUntil([&] { return server.requests == 1 && controller->canCheckForUpdates(); }));
    EXPECT_EQ(controller->dialog(), nullptr) << "an automatic check shows only a newer version";

    platform.runLoop.advance(23 * 3600);
    testing::pumpFor(0.05);
    EXPECT_EQ(server.requests, 1);
    platform.runLoop.advance(2 * 3600); // due again, found by the hourly test
    ASSERT_TRUE(
        pumpUntil([&] { return server.requests == 2 && controller->canCheckForUpdates(); }));

    controller->setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(platform.defaults.object(FeedUpdateController::kAutomaticKey), DefaultsValue(false));
    platform.runLoop.advance(3 * 24 * 3600);
    testing::pumpFor(0.05);
    EXPECT_EQ(server.requests, 2);

    // The choice outlives the controller; a newer version found on its own is shown.
    server.serve(feedOf("3.1"));
    controller = start(server.address());
    EXPECT_FALSE(controller->automaticallyChecksForUpdates());
    controller->setAutomaticallyChecksForUpdates(true);
    platform.runLoop.advance(FeedUpdateController::kLaunchDelay);
    EXPECT_EQ(shown(*controller).first, "A new version of Tolvin is available!");
}

} // namespace
} // namespace tolvin

#include "FeedUpdateControllerTests.moc"
