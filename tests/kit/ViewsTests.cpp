#include "KitFixture.h"
#include "Tolvin/Views/Shared/EmptyStateView.h"
#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ListCardTitle.h"
#include "Tolvin/Views/Theme/SymbolView.h"
#include "Tolvin/Views/Theme/Transition.h"

#include <QLabel>

using namespace tolvin;
using namespace tolvin::testing;

TEST(Transition, FramesAtTheEndsAndPushDirections) {
    const QSizeF size(200, 100);
    const struct {
        const char* name;
        Transition transition;
        qreal presence;
        bool inserting;
        qreal opacity;
        QPointF origin; // where the view's top-left is drawn
    } rows[] = {
        {"fade absent", Transition::fade(), 0, true, 0, {0, 0}},
        {"fade present", Transition::fade(), 1, true, 1, {0, 0}},
        {"offset absent", Transition::offsetBy({0, 20}), 0, true, 1, {0, 20}},
        {"offset half", Transition::offsetBy({0, 20}), 0.5, false, 1, {0, 10}},
        {"scale absent", Transition::scaled(0.5), 0, true, 0, {50, 25}},
        {"push in from trailing",
         Transition::push(Transition::Edge::trailing),
         0,
         true,
         0,
         {200, 0}},
        {"push out to leading",
         Transition::push(Transition::Edge::trailing),
         0,
         false,
         0,
         {-200, 0}},
        {"push in place", Transition::push(Transition::Edge::bottom), 1, true, 1, {0, 0}},
    };
    for (const auto& row : rows) {
        const auto frame = row.transition.frame(row.presence, row.inserting, size);
        EXPECT_DOUBLE_EQ(frame.opacity, row.opacity) << row.name;
        EXPECT_EQ(frame.transform.map(QPointF(0, 0)), row.origin) << row.name;
    }
}

TEST_F(KitFixture, MarkIsDrawnCentredInsideItsBox) {
    CastleMark mark(Instrument::Palette::amber());
    mark.resize(100, 40);
    const QImage image = render(mark);
    auto inkInColumn = [&](qreal x) {
        for (qreal y = 0; y < 40; y += 0.5) {
            if (at(image, {x, y}).red() > 100) {
                return true;
            }
        }
        return false;
    };
    // The 40-point view box sits at x 30 to 70; the artwork within it, with margins.
    EXPECT_FALSE(inkInColumn(31));
    EXPECT_FALSE(inkInColumn(69));
    EXPECT_TRUE(inkInColumn(34.5));
    EXPECT_TRUE(inkInColumn(50));
    EXPECT_TRUE(inkInColumn(65.5));
    EXPECT_EQ(at(image, {50, 2}), Instrument::Palette::panel()) << "margin above the towers";
}

TEST_F(KitFixture, EmptyStateWrapsItsMessageWithinTheSideMargins) {
    EmptyStateView view("clock", "No sessions yet",
                        "Finished and stopped sessions appear here, the ten most recent first, "
                        "ready to start again whenever you like.");
    view.resize(400, 400);
    view.show();
    QLabel* message = view.messageLabel();
    EXPECT_EQ(message->contentsRect().width(), 400 - 60);
    EXPECT_TRUE(message->wordWrap());
    EXPECT_TRUE(message->alignment() & Qt::AlignHCenter);
    EXPECT_GT(message->heightForWidth(400), 2 * QFontMetrics(message->font()).height() - 1);
    EXPECT_EQ(view.titleLabel()->text(), "No sessions yet");
    EXPECT_EQ(view.titleLabel()->textFormat(), Qt::PlainText) << "shown verbatim";
    EXPECT_GE(view.symbol()->mapTo(&view, QPoint()).y(), 80);
}

TEST(ListCardTitle, AtMostTwoLinesTheSecondElided) {
    ListCardTitle title("A goal long enough to need more than two lines in a narrow card for sure");
    const QStringList lines = title.lines(120);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(ListCardTitle("Short").lines(300), QStringList{"Short"});
}
