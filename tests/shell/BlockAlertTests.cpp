#include "Platform/Testing/RecordingFloatingPanels.h"
#include "ShellFixture.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPanel.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPresenter.h"
#include "Tolvin/Services/BlockAlert/BlockAlertView.h"
#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/LineSpacedLabel.h"
#include "Tolvin/Views/Theme/Shapes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <cmath>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class BlockAlertTest : public ShellTest {
protected:
    BlockAlertTest() { tp.platform.floatingPanels = &floating; }
    ~BlockAlertTest() override { presenter.dismiss(); }

    BlockAlertView* view() const { return presenter.panel()->findChild<BlockAlertView*>(); }

    BlockAlertPresenter& presenter = BlockAlertPresenter::shared();
    RecordingFloatingPanels floating;
};

TEST_F(BlockAlertTest, OneAlertAtATimeAndANewOneAfterDismissing) {
    presenter.presentBlocked("Slack", BlockTarget::App);
    auto* first = presenter.panel();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    presenter.presentBlocked("news.example", BlockTarget::Site);
    EXPECT_EQ(presenter.panel(), first);
    EXPECT_EQ(view()->titleLabel()->text(), QStringLiteral("You're tolvin, Slack is blocked"));

    view()->button()->click();
    EXPECT_EQ(presenter.panel(), nullptr);
    presenter.presentBlocked("news.example", BlockTarget::Site);
    ASSERT_NE(presenter.panel(), nullptr);
    EXPECT_EQ(view()->titleLabel()->text(),
              QStringLiteral("You're tolvin, news.example is blocked"));
}

TEST_F(BlockAlertTest, TextsNameWhatWasBlockedAndStayPlain) {
    struct Case {
        const char* name;
        BlockTarget type;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"Slack", BlockTarget::App, "You're tolvin, Slack is blocked",
         "This app will remain blocked until your focus session ends."},
        {"<b>news</b>.example", BlockTarget::Site, "You're tolvin, <b>news</b>.example is blocked",
         "This site will remain blocked until your focus session ends."},
    };
    for (const auto& c : cases) {
        presenter.presentBlocked(c.name, c.type);
        ASSERT_NE(presenter.panel(), nullptr);
        EXPECT_EQ(view()->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(view()->messageLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(view()->titleLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(view()->messageLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(view()->button()->text(), QStringLiteral("Back to work!"));
        presenter.dismiss();
    }
}

TEST_F(BlockAlertTest, ALongNameWrapsAndThePanelStays360Wide) {
    presenter.presentBlocked("Mail", BlockTarget::App);
    const QSize shortSize = presenter.panel()->size();
    presenter.dismiss();
    presenter.presentBlocked(std::string(12, 'W') + " Extraordinarily Long Application Name Pro",
                             BlockTarget::App);
    const QSize longSize = presenter.panel()->size();
    EXPECT_EQ(shortSize.width(), 360);
    EXPECT_EQ(longSize.width(), 360);
    EXPECT_GT(longSize.height(), shortSize.height());
}

TEST_F(BlockAlertTest, CentredOnTheScreenInWholePoints) {
    struct Case {
        QRect frame;
        QSize size;
        QPoint origin;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {360, 200}, {780, 440}},
        {{0, 0, 1920, 1080}, {360, 201}, {780, 440}},      // 439.5 rounds away from zero
        {{1920, 0, 1280, 1024}, {360, 199}, {2380, 413}},  // the second display
        {{-1280, 0, 1280, 1024}, {361, 200}, {-821, 412}}, // -820.5 rounds away from zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockAlertPresenter::centredOrigin(c.frame, c.size), c.origin)
            << c.frame.x() << "," << c.size.width() << "x" << c.size.height();
    }
    presenter.presentBlocked("Slack", BlockTarget::App);
    auto* screen = presenter.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(presenter.panel()->pos(),
              BlockAlertPresenter::centredOrigin(screen->geometry(), presenter.panel()->size()));
}

TEST_F(BlockAlertTest, ReturnAndEscapeDismiss) {
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        presenter.presentBlocked("Slack", BlockTarget::App);
        ASSERT_NE(presenter.panel(), nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(
            key == Qt::Key_Return ? static_cast<QObject*>(view()) : presenter.panel(), &press);
        EXPECT_EQ(presenter.panel(), nullptr) << key;
    }
}

TEST_F(BlockAlertTest, TheAlertIsSilentUnlessTheBlockSoundIsOn) {
    tp.defaults.registerDefaults({{"blockSoundEnabled", false}, {"soundVolume", 0.8}});
    presenter.presentBlocked("Slack", BlockTarget::App);
    EXPECT_EQ(engine.startCount, 0);
    presenter.dismiss();
    tp.defaults.set("blockSoundEnabled", true);
    presenter.presentBlocked("Slack", BlockTarget::App);
    EXPECT_EQ(engine.startCount, 1);
}

TEST_F(BlockAlertTest, TheApplicationComesToTheFrontAndTheAlertTakesTheKeyboard) {
    const int before = application.activateCount;
    presenter.presentBlocked("Slack", BlockTarget::App);
    EXPECT_EQ(application.activateCount, before + 1);
    const auto flags = presenter.panel()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(presenter.panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(floating.floated, std::vector<std::uint64_t>{presenter.panel()->winId()})
        << "on every desktop, above normal windows";
}

TEST_F(BlockAlertTest, LaidOutByItsNumbers) {
    // Short and wrapping titles: the stack and its paddings stay the same.
    for (const std::string& name :
         {std::string("Slack"), std::string(12, 'W') + " Extraordinarily Long Name"}) {
        SCOPED_TRACE(name);
        presenter.presentBlocked(name, BlockTarget::App);
        BlockAlertPanel* panel = presenter.panel();
        ASSERT_NE(panel, nullptr);
        BlockAlertView* alert = view();
        const QRect mark = alert->findChild<CastleMark*>()->geometry();
        const QRect title = alert->titleLabel()->geometry();
        const QRect message = alert->messageLabel()->geometry();
        const QRect key = alert->button()->geometry();
        const int content = 360 - 2 * 20;

        EXPECT_EQ(alert->geometry(), QRect(QPoint(0, 0), panel->size()));
        EXPECT_EQ(mark, QRect(20, 20, 32, 32)) << "the mark, 20 points in from the top and side";
        EXPECT_EQ(title.topLeft(), QPoint(20, mark.bottom() + 1 + 10));
        EXPECT_EQ(title.width(), content);
        EXPECT_EQ(title.height(), alert->titleLabel()->heightForWidth(content));
        EXPECT_EQ(message.topLeft(), QPoint(20, title.bottom() + 1 + 10));
        EXPECT_EQ(message.width(), content);
        const auto* text = dynamic_cast<LineSpacedLabel*>(alert->messageLabel());
        ASSERT_NE(text, nullptr);
        const auto lines = text->lines(content).size();
        EXPECT_EQ(
            message.height(),
            int(std::ceil(lines * QFontMetricsF(text->font()).lineSpacing() + (lines - 1) * 2)))
            << "2 points between the message's lines";
        EXPECT_EQ(key.topLeft(), QPoint(20, message.bottom() + 1 + 18));
        EXPECT_EQ(key.width(), content) << "the key fills the content width";
        EXPECT_EQ(key.height(), QFontMetrics(alert->button()->font()).height() + 2 * 10)
            << "the label and its 10 points above and below";
        EXPECT_EQ(panel->height(), key.bottom() + 1 + 20);
        EXPECT_EQ(panel->height(),
                  20 + 32 + 10 + title.height() + 10 + message.height() + 18 + key.height() + 20);
        presenter.dismiss();
    }
}

TEST_F(BlockAlertTest, TheWindowIsShapedToTheRoundedOutline) {
    presenter.presentBlocked("Slack", BlockTarget::App);
    BlockAlertPanel* panel = presenter.panel();
    ASSERT_NE(panel, nullptr);
    const QRegion shape = panel->mask();
    const int w = panel->width(), h = panel->height();
    const struct {
        QPoint at;
        bool inside;
    } points[] = {
        {{1, 1}, false},         {{w - 2, 1}, false},    {{1, h - 2}, false},
        {{w - 2, h - 2}, false}, {{2, 2}, false},        {{w / 2, 0}, true},
        {{0, h / 2}, true},      {{w / 2, h / 2}, true}, {{w - 1, h / 2}, true},
        {{w / 2, h - 1}, true},
    };
    for (const auto& p : points) {
        EXPECT_EQ(shape.contains(p.at), p.inside) << p.at.x() << "," << p.at.y();
    }
    EXPECT_EQ(BlockAlertView::outline(QRectF(panel->rect())),
              Shapes::continuousRoundedRect(QRectF(panel->rect()), 12))
        << "the kit's continuous corners";
}

} // namespace
