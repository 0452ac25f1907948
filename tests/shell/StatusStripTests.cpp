#include "Platform/Linux/Shell/LinuxStatusItem.h"
#include "Platform/Linux/Shell/QtApplication.h"
#include "Platform/Linux/Shell/StatusStripWindow.h"
#include "Platform/Testing/FixedAppInfo.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class StatusStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        if (!usePrivateDisplay(&failure)) {
            GTEST_SKIP() << failure;
        }
        shellTestApp();
        application = std::make_unique<QtApplication>(appInfo);
        // No bus: the strip is the item.
        item = std::make_unique<LinuxStatusItem>(24, 24, QDBusConnection(QStringLiteral("none")),
                                                 *application, nullptr);
        item->installContent(solidMark(), 2, 5);
        item->setLabelHidden(true);
        ASSERT_TRUE(waitUntil([&] { return item->strip() && item->strip()->isVisible(); }));
    }

    // What the X server shows where the strip is.
    QImage screenshot(const char* name) {
        waitUntil([] { return false; }, 300);
        auto* strip = item->strip();
        const QRect frame = strip->geometry();
        QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
        const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                            QStringLiteral("/tests/shell/screenshots");
        QDir().mkpath(dir);
        shot.save(dir + QStringLiteral("/strip-%1.png").arg(QLatin1String(name)));
        return shot;
    }

    static int brightest(const QImage& image, int fromX, int toX) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = fromX; x < std::min(toX, image.width()); ++x) {
                best = std::max(best, qGray(image.pixel(x, y)));
            }
        }
        return best;
    }

    FixedAppInfo appInfo;
    std::unique_ptr<QtApplication> application;
    std::unique_ptr<LinuxStatusItem> item;
};

TEST_F(StatusStripTest, TheMarkAloneAtTheTopRight) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QImage shot = screenshot("mark");
    const QRect frame = item->strip()->geometry();
    EXPECT_EQ(frame.width(), 24);
    EXPECT_EQ(frame.height(), 24);
    EXPECT_EQ(frame.right(), screen.right());
    EXPECT_EQ(frame.top(), screen.top());
    EXPECT_GT(brightest(shot, 2, 22), 200); // the mark
    EXPECT_LT(brightest(shot, 0, 2), 60);   // the inset
    EXPECT_LT(brightest(shot, 22, 24), 60);
}

TEST_F(StatusStripTest, TheMarkWithTheCountdown) {
    item->setLabelText("25:00");
    item->setLabelHidden(false);
    const double length = std::ceil(item->labelIntrinsicWidth() + 27) + 2;
    item->setLength(length);
    const QImage shot = screenshot("countdown");
    EXPECT_EQ(item->strip()->geometry().width(), static_cast<int>(length));
    EXPECT_EQ(item->strip()->geometry().right(),
              QGuiApplication::primaryScreen()->geometry().right());
    EXPECT_GT(brightest(shot, 27, static_cast<int>(length) - 2), 150); // the text
}

TEST_F(StatusStripTest, APausedItemsOpacityChangesBetweenFrames) {
    item->setAlphaValue(1.0);
    const int full = brightest(screenshot("opacity-full"), 2, 22);
    item->setAlphaValue(0.3);
    const int dim = brightest(screenshot("opacity-dim"), 2, 22);
    EXPECT_GT(full, 200);
    EXPECT_LT(dim, 120);
    EXPECT_GT(dim, 40);
}

TEST_F(StatusStripTest, TheAboutBoxHasRoomForItsTitleAndContent) {
    application->showAbout();
    QWidget* box = application->aboutBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntil([&] { return box->isVisible() && box->windowHandle()->isExposed(); }));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Tolvin"));
    // The title bar needs the title (in bold, as window managers draw it) and
    // about 100 pixels of icon and buttons; the content its own size.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleNeeds =
        QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("About Tolvin")) + 100;
    EXPECT_GE(box->width(), titleNeeds);
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_GE(box->height(), box->sizeHint().height());
    EXPECT_GE(box->height(), 100);
    box->close();
}

} // namespace
