// Painting costs of the popover's screens at 2x pixel ratio: each frame of
// the scene change from the start form to the running screen, the running
// screen at rest, and the app picker with 300 installed entries (opening to
// its first frame, and one keystroke in its search).
// Frames are painted into the window's backing store at 2x. Run with
// QT_QPA_PLATFORM=offscreen.

#include "Platform/ApplicationIconProvider.h"
#include "Platform/Linux/X11/XdgApplicationFolders.h"
#include "Platform/Linux/X11/XdgApplicationIconProvider.h"
#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/RecordingHaptics.h"
#include "Platform/Testing/RecordingNotifications.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// Icons as a theme gives them: one pixmap per entry, made once.
class SolidIcons : public ApplicationIconProvider {
public:
    QIcon iconForFile(const std::string&) const override { return icon(); }
    QIcon iconForRunningApplication(const RunningApplication&) const override { return icon(); }

private:
    static QIcon icon() {
        static const QIcon i = [] {
            QPixmap p(64, 64);
            p.fill(QColor(80, 120, 200));
            return QIcon(p);
        }();
        return i;
    }
};

struct Doubles {
    Doubles() {
        tp.platform.workspace = &workspace;
        tp.platform.notifications = &notifications;
        tp.platform.haptics = &haptics;
        tp.platform.applicationFolders = &folders;
        tp.platform.applicationIcons = &icons;
        AppSettings::registerDefaults(tp.defaults);
        CategoryStore::resetSharedForTesting();
        manager = std::make_unique<FocusManager>(tp.platform);
    }
    ~Doubles() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager.reset();
        CategoryStore::resetSharedForTesting();
    }
    TestPlatform tp;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    RecordingNotifications notifications;
    RecordingHaptics haptics;
    SolidIcons icons;
    std::unique_ptr<FocusManager> manager;
};

void turn() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One frame as the window system gets it: the whole window painted into its
// backing store (at the 2x scale the program runs with).
void paint(QWidget& widget) {
    widget.repaint();
    benchmark::ClobberMemory();
}

// One frame of the scene change, `range(0)` milliseconds after the start.
void BM_SceneChangeFrame(benchmark::State& state) {
    Doubles d;
    auto& clock = AnimationClock::shared();
    FocusView view(*d.manager, CategoryStore::shared());
    view.show();
    clock.advance(2);
    paint(view);
    d.manager->startSession(FocusSession::make("Write the quarterly report", 1500));
    turn();
    clock.advance(state.range(0) / 1000.0);
    for (auto _ : state) {
        paint(view);
    }
    d.manager->stopSession();
}
BENCHMARK(BM_SceneChangeFrame)
    ->Arg(0)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300)
    ->Arg(450)
    ->Arg(700)
    ->ArgName("ms")
    ->Unit(benchmark::kMillisecond);

// The running screen at rest: dial, lamps and keys settled, one repaint.
void BM_RunningScreenIdleFrame(benchmark::State& state) {
    Doubles d;
    d.manager->startSession(FocusSession::make("Write the quarterly report", 1500));
    FocusView view(*d.manager, CategoryStore::shared());
    view.show();
    d.tp.runLoop.advance(100);
    turn();
    AnimationClock::shared().advance(3);
    paint(view);
    for (auto _ : state) {
        paint(view);
    }
    d.manager->stopSession();
}
BENCHMARK(BM_RunningScreenIdleFrame)->Unit(benchmark::kMillisecond);

// A private XDG tree with `count` desktop entries, read by the real folder
// listing and icon lookup (theme names that the theme does not have).
struct InstalledEntries {
    explicit InstalledEntries(int count) {
        const QString apps = root.filePath(QStringLiteral("data/applications"));
        QDir().mkpath(apps);
        QDir().mkpath(root.filePath(QStringLiteral("dirs")));
        for (int i = 0; i < count; ++i) {
            QFile f(apps + QStringLiteral("/bench-%1.desktop").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1\n"
                                   "Exec=true\nIcon=bench-icon-%1\n")
                        .arg(1000 + i)
                        .toUtf8());
        }
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("dirs")).toLocal8Bit());
    }
    QTemporaryDir root;
};

struct RealFolders {
    explicit RealFolders(Doubles& d, int count) : entries(count), icons(folders, d.workspace) {
        d.tp.platform.applicationFolders = &icons.listed;
        d.tp.platform.applicationIcons = &icons;
    }
    InstalledEntries entries;
    XdgApplicationFolders folders{"/nonexistent-distribution"};
    XdgApplicationIconProvider icons;
};

// Open to the first frame: listing, rows, icons, layout and one paint.
void BM_AppPickerOpenToFirstFrame(benchmark::State& state) {
    Doubles d;
    RealFolders real(d, int(state.range(0)));
    for (auto _ : state) {
        // A click arrives in a turn of its own.
        QCoreApplication::processEvents();
        AppPickerSheet sheet({"Application 1001", "Application 1002"});
        sheet.show();
        paint(sheet);
        state.PauseTiming();
        sheet.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppPickerOpenToFirstFrame)
    ->Arg(300)
    ->ArgName("entries")
    ->Unit(benchmark::kMillisecond);

// One keystroke in the search: the rows filtered, laid out and painted.
void BM_AppPickerKeystroke(benchmark::State& state) {
    Doubles d;
    RealFolders real(d, int(state.range(0)));
    AppPickerSheet sheet({});
    sheet.show();
    paint(sheet);
    bool longer = false;
    for (auto _ : state) {
        // A keystroke arrives in a turn of its own.
        QCoreApplication::processEvents();
        sheet.setSearchText(longer ? QStringLiteral("Application 12")
                                   : QStringLiteral("Application 1"));
        longer = !longer;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        paint(sheet);
    }
}
BENCHMARK(BM_AppPickerKeystroke)->Arg(300)->ArgName("entries")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    Instrument::registerFonts(QStringLiteral(TOLVIN_FONTS_DIR));
    AnimationClock::shared().setManual(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
