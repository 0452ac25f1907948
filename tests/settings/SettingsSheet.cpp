// Renders the settings window's panes, a category page and the reset dialog at
// 2x on one PNG sheet, so a person can look at them: settings_sheet <folder>.

#include "SettingsFixture.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/Settings/BlockingSettingsPane.h"
#include "Tolvin/Views/Settings/GeneralSettingsPane.h"
#include "Tolvin/Views/Settings/SettingsView.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>
#include <functional>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class Sheet : public SettingsTest {
public:
    void TestBody() override {}

    // One window's picture, with what `prepare` did to it.
    QImage shot(SettingsPane pane, const std::function<void(SettingsView&)>& prepare = {}) {
        tp.defaults.set(SettingsView::kPaneKey, std::string(SettingsPaneInfo::rawValue(pane)));
        SettingsView view;
        view.show();
        settle();
        if (prepare) {
            prepare(view);
            settle();
        }
        // Painted as on screen (graphics effects included), at the process's scale.
        return view.grab().toImage();
    }
};

} // namespace

int main(int argc, char** argv) {
    // At 2x, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    Instrument::registerFonts(QStringLiteral(TOLVIN_FONTS_DIR));
    AnimationClock::shared().setManual(true);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    std::vector<QImage> shots;
    {
        Sheet sheet;
        shots.push_back(sheet.shot(SettingsPane::sound));
    }
    {
        Sheet sheet;
        shots.push_back(sheet.shot(SettingsPane::general));
    }
    {
        Sheet sheet;
        shots.push_back(sheet.shot(SettingsPane::blocking));
    }
    {
        Sheet sheet;
        shots.push_back(sheet.shot(SettingsPane::blocking, [](SettingsView& view) {
            auto& store = CategoryStore::shared();
            const auto id = store.addCategory().id;
            store.rename(id, "Reading");
            store.setApps({"Calibre", "Newsreader"}, id);
            store.addWebsite("https://www.Example.com/news", id);
            store.addWebsite("longreads.org", id);
            static_cast<BlockingSettingsPane*>(view.paneContent())->open(id);
        }));
    }
    {
        Sheet sheet;
        shots.push_back(sheet.shot(SettingsPane::blocking, [](SettingsView& view) {
            auto& store = CategoryStore::shared();
            const auto id = store.categories().front().id;
            store.addWebsite("example.org", id);
            static_cast<BlockingSettingsPane*>(view.paneContent())->open(id);
        }));
    }
    {
        Sheet sheet;
        shots.push_back(sheet.shot(SettingsPane::general, [](SettingsView& view) {
            static_cast<GeneralSettingsPane*>(view.paneContent())->confirmReset();
        }));
    }

    const int columns = 2;
    const QSize cell = shots.front().size();
    const int gap = 40;
    const int rows = int((shots.size() + columns - 1) / columns);
    QImage page(columns * cell.width() + (columns + 1) * gap,
                rows * cell.height() + (rows + 1) * gap, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(40, 40, 44));
    QPainter painter(&page);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const int c = int(i) % columns;
        const int r = int(i) / columns;
        QImage image = shots[i];
        image.setDevicePixelRatio(1);
        painter.drawImage(QPoint(gap + c * (cell.width() + gap), gap + r * (cell.height() + gap)),
                          image);
    }
    painter.end();
    const QString path = folder + QStringLiteral("/settings.png");
    if (!page.save(path)) {
        std::fprintf(stderr, "couldn't write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
