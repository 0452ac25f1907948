// Renders the kit on one sheet (and the marks on their own) as PNG files, so
// a person can look at it as a whole: kit_sheet <folder>.

#include "PanelRender.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Views/Shared/EmptyStateView.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Shared/ModeSelector.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/FieldBackground.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/ListCard.h"
#include "Tolvin/Views/Theme/ListCardTitle.h"
#include "Tolvin/Views/Theme/SectionLabel.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

using namespace tolvin;
using P = Instrument::Palette;

namespace {

class Canvas : public QWidget {
public:
    struct Caption {
        QPointF at;
        QString text;
    };
    std::vector<Caption> captions;
    QString title;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), P::panel());
        p.setPen(P::labelTertiary());
        QFont f = Instrument::font(10, QFont::Normal);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        p.setFont(f);
        for (const auto& c : captions) {
            p.drawText(c.at, c.text);
        }
    }
};

void press(QWidget* w) {
    const QPointF c = QRectF(w->rect()).center();
    QMouseEvent e(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void hover(QWidget* w) {
    QEnterEvent e(QPointF(4, 4), QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(w, &e);
}

KeyButton* key(QWidget* parent, const QString& text, KeyButton::Style style, QRect geometry) {
    auto* k = new KeyButton(text, std::move(style), parent);
    k->setFont(Instrument::instrumentFont(13, QFont::Medium, true));
    k->setGeometry(geometry);
    return k;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kit_sheet <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    testing::TestPlatform platform;
    platform.defaults.registerDefaults({{"hapticsEnabled", true}, {"keySoundsEnabled", false}});
    auto& clock = AnimationClock::shared();
    clock.setManual(true);
    const char* source = std::getenv("TOLVIN_SOURCE_DIR");
    Instrument::registerFonts(QString(source ? source : ".") + "/Tolvin/Resources/Fonts");

    Canvas sheet;
    sheet.resize(1000, 1180);
    auto caption = [&](qreal x, qreal y, const QString& t) {
        sheet.captions.push_back({{x, y}, t});
    };

    // Keys.
    caption(24, 28, "KEY  rest / hover / pressed / latched / latched hover / disabled");
    const KeyButtonStyle plain{Bevel::key(), Bevel::latched(), 8, false};
    const KeyButtonStyle on{Bevel::key(), Bevel::latched(), 8, true};
    const char* keyNames[] = {"Rest", "Hover", "Pressed", "Latched", "Latched", "Disabled"};
    std::vector<KeyButton*> keys;
    for (int i = 0; i < 6; ++i) {
        keys.push_back(key(&sheet, keyNames[i], (i == 3 || i == 4) ? on : plain,
                           QRect(24 + i * 132, 40, 120, 40)));
    }
    hover(keys[1]);
    press(keys[2]);
    hover(keys[4]);
    keys[5]->setEnabled(false);

    caption(24, 118, "PRIMARY  rest / hover / pressed / disabled / disabled hover");
    std::vector<KeyButton*> primaries;
    for (int i = 0; i < 5; ++i) {
        primaries.push_back(key(&sheet, "Start focus session", PrimaryKeyButtonStyle{},
                                QRect(24 + i * 192, 136, 168, 44)));
    }
    hover(primaries[1]);
    press(primaries[2]);
    primaries[3]->setEnabled(false);
    primaries[4]->setEnabled(false);
    hover(primaries[4]);

    caption(24, 222,
            "NUDGE  rest / pressed      NUDGE LINK  rest / pressed      CARD KEY / SYMBOL KEYS");
    auto* nudge = new KeyButton(NudgeButtonStyle{}, &sheet);
    nudge->setSymbol("gearshape", 17);
    nudge->setForeground(P::labelSecondary());
    nudge->setGeometry(24, 236, 40, 40);
    auto* nudgeDown = new KeyButton(NudgeButtonStyle{}, &sheet);
    nudgeDown->setSymbol("gearshape", 17);
    nudgeDown->setForeground(P::labelSecondary());
    nudgeDown->setGeometry(74, 236, 40, 40);
    press(nudgeDown);
    auto* link = new KeyButton("Clear all", NudgeLinkStyle{P::amber(), 12}, &sheet);
    link->setGeometry(160, 236, 90, 40);
    auto* linkDown = new KeyButton("Clear all", NudgeLinkStyle{P::amber(), 12}, &sheet);
    linkDown->setGeometry(250, 236, 90, 40);
    press(linkDown);
    key(&sheet, "Edit", KeyButtonStyle{Bevel::cardKey(), Bevel::latched(), 8, false},
        QRect(400, 236, 90, 36));
    auto* stop = key(&sheet, "", plain, QRect(510, 232, 44, 44));
    stop->setSymbol("stop", 17, QFont::DemiBold);
    stop->setForeground(P::stop());
    auto* plus = key(&sheet, "5 min", plain, QRect(566, 232, 100, 44));
    plus->setSymbol("plus", 13, QFont::DemiBold);
    plus->setForeground(P::extend());
    auto* pause = key(&sheet, "", on, QRect(678, 232, 44, 44));
    pause->setSymbol("pause", 17, QFont::DemiBold);
    pause->setForeground(P::amber());

    // Lamps.
    caption(24, 310, "LAMPS  off / amber / green / stop / breathing (dim) / 12 pt on and off");
    struct LampSpec {
        qreal size;
        QColor color;
        bool on;
    };
    const LampSpec lampSpecs[] = {{8, P::amber(), false},   {8, P::amber(), true},
                                  {8, P::success(), true},  {8, P::stop(), true},
                                  {8, P::amber(), true},    {12, P::amber(), true},
                                  {12, P::success(), false}};
    std::vector<Lamp*> lamps;
    for (int i = 0; i < 7; ++i) {
        auto* lamp = new Lamp(lampSpecs[i].size, lampSpecs[i].color, &sheet);
        lamp->move(36 + i * 56 - int(lampSpecs[i].size / 2), 334 - int(lampSpecs[i].size / 2));
        lamp->setOn(lampSpecs[i].on);
        lamps.push_back(lamp);
    }
    lamps[4]->setBreathing(true);

    // Fields.
    caption(500, 310, "FIELD  resting / focused");
    auto* field = new FieldBackground(&sheet);
    field->setGeometry(500, 322, 200, 34);
    auto* focused = new FieldBackground(&sheet);
    focused->setGeometry(720, 322, 200, 34);
    focused->setFocused(true);

    // Selectors.
    caption(24, 392, "MODE SELECTOR  start / presets / history / moving start → history");
    ModeSelector* selectors[4];
    for (int i = 0; i < 4; ++i) {
        selectors[i] = new ModeSelector(FocusTab::start, &sheet);
        selectors[i]->setGeometry(i < 2 ? 24 + i * 470 : 24 + (i - 2) * 470, i < 2 ? 402 : 462, 440,
                                  48);
    }
    selectors[1]->setSelection(FocusTab::presets);
    selectors[2]->setSelection(FocusTab::history);

    // Swipe rows.
    caption(24, 540, "SWIPE ROWS  open (history card) / half way (category item, fading)");
    SwipeOpenID openID;
    auto card = [&](const QString& title) {
        auto* c = new ListCard;
        c->addContent(new ListCardTitle(title));
        auto* detail = new QLabel("25m · 3 apps · 2 sites");
        detail->setFont(Instrument::font(12, QFont::Normal));
        QPalette pal = detail->palette();
        pal.setColor(QPalette::WindowText, P::labelTertiary());
        detail->setPalette(pal);
        c->addContent(detail);
        return c;
    };
    std::vector<SwipeAction> actions = {{"Save as preset", "bookmark", P::amber(), true, false, {}},
                                        {"Delete", "trash", P::stop(), true, true, {}}};
    auto* open = new SwipeActionsContainer(1, &openID, actions, 62, 12, false,
                                           card("Write the quarterly report"), &sheet);
    open->setGeometry(24, 552, 440, 96);
    open->snap(true);
    SwipeOpenID otherID;
    auto* itemLabel = new QLabel("   youtube.com");
    itemLabel->setFont(Instrument::font(13, QFont::Normal));
    QPalette pal = itemLabel->palette();
    pal.setColor(QPalette::WindowText, P::label());
    itemLabel->setPalette(pal);
    itemLabel->setAutoFillBackground(true);
    pal.setColor(QPalette::Window, P::raisedFaint());
    itemLabel->setPalette(pal);
    auto* half =
        new SwipeActionsContainer(2, &otherID,
                                  {{"Disable", "shield", P::labelSecondary(), false, false, {}},
                                   {"Remove", "trash", P::stop(), true, true, {}}},
                                  44, 8, true, itemLabel, &sheet);
    half->setGeometry(494, 572, 440, 56);
    half->track(-52);

    // Empty state.
    caption(24, 690, "EMPTY STATE");
    auto* empty =
        new EmptyStateView("clock", "No sessions yet",
                           "Finished and stopped sessions appear here, the ten most recent "
                           "first, ready to start again.",
                           &sheet);
    empty->setGeometry(24, 660, 400, 260);

    // Marks.
    caption(494, 690, "MARK  40 pt / 100 × 40 / menu-bar 15 pt at 1× and 2× / large");
    auto* mark = new CastleMark(P::amber(), &sheet);
    mark->setGeometry(494, 704, 40, 40);
    auto* wide = new CastleMark(P::amber(), &sheet);
    wide->setGeometry(554, 704, 100, 40);
    struct MenuBar : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), QColor(236, 236, 236));
            p.drawImage(QPointF(8, 4), CastleMark::templateImage(15, 1));
            p.drawImage(QPointF(40, 4), CastleMark::templateImage(15, 2));
        }
    };
    (new MenuBar(&sheet))->setGeometry(494, 760, 72, 23);
    auto* big = new CastleMark(P::label(), &sheet);
    big->setGeometry(680, 700, 160, 160);

    // Symbols.
    caption(24, 950, "SYMBOLS  at 10 / 13 / 17 / 20 pt");
    struct SymbolsView : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            const qreal sizes[] = {10, 13, 17, 20};
            const auto& names = Symbols::names();
            for (int i = 0; i < names.size(); ++i) {
                const qreal x = 18 + (i % 11) * 86;
                const qreal y = (i / 11) * 100;
                for (int s = 0; s < 4; ++s) {
                    Symbols::paint(p, names[i], QPointF(x + (s % 2) * 30, y + 16 + (s / 2) * 30),
                                   sizes[s], QFont::Medium, P::label());
                }
                p.setPen(P::labelTertiary());
                p.setFont(Instrument::font(9, QFont::Normal));
                p.drawText(QRectF(x - 16, y + 66, 80, 14), Qt::AlignLeft, names[i]);
            }
        }
    };
    auto* symbols = new SymbolsView(&sheet);
    symbols->setGeometry(24, 962, 960, 210);

    sheet.show();
    clock.advance(1.5);
    // Mid-flight: the selector stretched over the slots, the lamp dimmed.
    selectors[3]->setSelection(FocusTab::history);
    clock.advance(0.12);

    const QImage image = tolvin::testing::renderOverPanel(sheet, 2);
    bool ok = image.save(out + "/kit-sheet.png");

    // The menu-bar mark by itself, at its real size.
    for (qreal dpr : {1.0, 2.0}) {
        QImage tmpl = CastleMark::templateImage(15, dpr);
        ok = tmpl.save(out + QString("/mark-menubar@%1x.png").arg(int(dpr))) && ok;
    }
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
