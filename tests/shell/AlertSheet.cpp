// Renders the block alert at 2x as a PNG, on a desktop-grey ground so its
// shaped corners show: alert_sheet <folder>.

#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPanel.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPresenter.h"
#include "Tolvin/Services/BlockAlert/BlockAlertView.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

using namespace tolvin;

namespace {

// The panel as the X server shows it without a compositor: only inside its
// window shape.
void drawPanel(QPainter& painter, BlockAlertPanel& panel, QPoint at) {
    painter.save();
    painter.setClipRegion(panel.mask().translated(at));
    panel.render(&painter, at, QRegion(), QWidget::DrawChildren);
    painter.restore();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: alert_sheet <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    testing::TestPlatform platform;
    platform.defaults.registerDefaults({{"blockSoundEnabled", false}, {"hapticsEnabled", false}});
    AnimationClock::shared().setManual(true);
    const char* source = std::getenv("TOLVIN_SOURCE_DIR");
    Instrument::registerFonts(QString(source ? source : ".") + "/Tolvin/Resources/Fonts");

    auto& presenter = BlockAlertPresenter::shared();
    const int gap = 40;
    const QSize sheet(3 * 360 + 4 * gap, 340);
    QImage image(sheet * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(0x6b, 0x6f, 0x78));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    struct Case {
        std::string name;
        BlockTarget type;
        bool hovered;
    };
    const Case cases[] = {
        {"Slack", BlockTarget::App, false},
        {"news.example", BlockTarget::Site, true},
        {"Extraordinarily Long Application Name Professional Edition", BlockTarget::App, false}};
    int x = gap;
    for (const auto& c : cases) {
        presenter.presentBlocked(c.name, c.type);
        BlockAlertPanel* panel = presenter.panel();
        if (!panel) {
            return 1;
        }
        if (c.hovered) {
            KeyButton* key = panel->findChild<BlockAlertView*>()->button();
            QEnterEvent hover(QPointF(4, 4), QPointF(4, 4), key->mapToGlobal(QPointF(4, 4)));
            QApplication::sendEvent(key, &hover);
        }
        AnimationClock::shared().advance(1);
        drawPanel(painter, *panel, QPoint(x, gap));
        // The numbers to check it against.
        const QRect key = panel->findChild<BlockAlertView*>()->button()->geometry();
        painter.setPen(Qt::white);
        painter.setFont(Instrument::font(10, QFont::Normal));
        painter.drawText(QPointF(x, gap + panel->height() + 18),
                         QStringLiteral("panel %1 × %2   key %3 × %4 at %5, %6")
                             .arg(panel->width())
                             .arg(panel->height())
                             .arg(key.width())
                             .arg(key.height())
                             .arg(key.x())
                             .arg(key.y()));
        x += 360 + gap;
        presenter.dismiss();
    }
    painter.end();
    const bool ok = image.save(out + "/block-alert.png");
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
