// Costs of the settings window at 2x pixel ratio: opening it to its first
// frame beside a bare window of the same content size in the same run, the
// first frame of each pane after a switch, the category list of 50 user
// categories, and the defaults writes of one slider drag (counted through the
// in-memory defaults). Frames are painted into the window's backing store.
// The first-frame figures mean something only on a real display: run under
// scripts/with-components with QT_QPA_PLATFORM=xcb; the rest also offscreen.

#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/LoginItemsStateMachine.h"
#include "Platform/Testing/RecordingHaptics.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Services/InterfaceSound.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/SettingsWindow.h"
#include "Tolvin/Views/Settings/BlockingSettingsPane.h"
#include "Tolvin/Views/Settings/SettingsControls.h"
#include "Tolvin/Views/Settings/SettingsView.h"
#include "Tolvin/Views/Settings/SoundSettingsPane.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

struct Doubles {
    Doubles() {
        InterfaceSound::resetForTesting();
        Updater::resetSharedForTesting();
        CategoryStore::resetSharedForTesting();
        tp.platform.workspace = &workspace;
        tp.platform.applicationFolders = &folders;
        tp.platform.haptics = &haptics;
        tp.platform.loginItems = &loginItems;
        tp.platform.audioEngine = &engine;
        AppSettings::registerDefaults(tp.defaults);
    }
    ~Doubles() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CategoryStore::resetSharedForTesting();
        Updater::resetSharedForTesting();
        InterfaceSound::resetForTesting();
    }
    TestPlatform tp;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    RecordingHaptics haptics;
    LoginItemsStateMachine loginItems;
    FakeAudioEngine engine;
};

void turn() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void paint(QWidget& widget) {
    widget.repaint();
    benchmark::ClobberMemory();
}

// Runs the event loop until the window has been exposed and painted once after that.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget& window) : m_window(window) { qApp->installEventFilter(this); }
    ~FirstFrame() override { qApp->removeEventFilter(this); }
    void wait() {
        QElapsedTimer deadline;
        deadline.start();
        // Bounded: a platform that never exposes the window ends the wait with its paint.
        while (!m_painted && deadline.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!m_painted && m_window.windowHandle() && m_window.windowHandle()->isExposed()) {
                m_window.repaint();
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any widget of the window: an opaque view covering it takes the paint.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == &m_window &&
            m_window.windowHandle() && m_window.windowHandle()->isExposed()) {
            m_painted = true;
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_painted = false;
};

// The yardstick: a bare top-level window of the content's size, made, shown and painted.
void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(720, 532);
        FirstFrame frame(window);
        window.show();
        frame.wait();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->Unit(benchmark::kMillisecond);

// "Settings…" chosen: the window with its view made on the stored pane, shown and painted.
void BM_SettingsWindowFirstFrame(benchmark::State& state) {
    Doubles d;
    const SettingsPane pane = SettingsPaneInfo::allCases[std::size_t(state.range(0))];
    d.tp.defaults.set(SettingsView::kPaneKey, std::string(SettingsPaneInfo::rawValue(pane)));
    for (auto _ : state) {
        SettingsWindow window;
        FirstFrame frame(window);
        window.present();
        frame.wait();
        state.PauseTiming();
        window.close();
        turn();
        state.ResumeTiming();
    }
    state.SetLabel(SettingsPaneInfo::rawValue(pane));
}
BENCHMARK(BM_SettingsWindowFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("pane")
    ->Unit(benchmark::kMillisecond);

// A click on another sidebar item to the new pane's first frame.
void BM_PaneSwitchFirstFrame(benchmark::State& state) {
    Doubles d;
    const SettingsPane target = SettingsPaneInfo::allCases[std::size_t(state.range(0))];
    const SettingsPane other =
        target == SettingsPane::sound ? SettingsPane::general : SettingsPane::sound;
    SettingsWindow window;
    FirstFrame frame(window);
    window.present();
    frame.wait();
    for (auto _ : state) {
        state.PauseTiming();
        window.view()->select(other);
        paint(window);
        turn();
        state.ResumeTiming();
        window.view()->select(target);
        paint(window);
    }
    state.SetLabel(SettingsPaneInfo::rawValue(target));
    window.close();
}
BENCHMARK(BM_PaneSwitchFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("pane")
    ->Unit(benchmark::kMillisecond);

// One frame of the window's category list with 50 user categories (each with a
// site) below the built-ins: what the scroll view shows of it.
void BM_CategoryListFrame(benchmark::State& state) {
    Doubles d;
    auto& store = CategoryStore::shared();
    for (int i = 0; i < state.range(0); ++i) {
        const auto id = store.addCategory().id;
        store.rename(id, "Category " + std::to_string(i));
        store.addWebsite("site" + std::to_string(i) + ".example", id);
    }
    d.tp.defaults.set(SettingsView::kPaneKey, std::string("blocking"));
    SettingsWindow window;
    FirstFrame frame(window);
    window.present();
    frame.wait();
    turn();
    AnimationClock::shared().advance(3);
    // Rendered whole into a 2x image, so that every row in view really paints.
    QWidget* viewport = window.view()->scrollArea()->viewport();
    QImage image(viewport->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter painter(&image);
        viewport->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
    window.close();
}
BENCHMARK(BM_CategoryListFrame)->Arg(50)->ArgName("categories")->Unit(benchmark::kMillisecond);

// A drag of 100 moves on the volume slider: the defaults writes and stores it makes.
void BM_SliderDragWrites(benchmark::State& state) {
    Doubles d;
    InterfaceSound::holdEngine();
    SoundSettingsPane pane;
    pane.resize(480, 500);
    pane.show();
    turn();
    InstrumentSlider* slider = pane.volumeSlider();
    const int writesBefore = d.tp.defaults.writeCount(AppSettings::kSoundVolume);
    const int storesBefore = d.tp.defaults.storeCount;
    int drags = 0;
    for (auto _ : state) {
        const auto send = [slider](QEvent::Type type, qreal x, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(x, 10), slider->mapToGlobal(QPointF(x, 10)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(slider, &e);
        };
        send(QEvent::MouseButtonPress, 250, Qt::LeftButton);
        for (int i = 0; i < 100; ++i) {
            send(QEvent::MouseMove, 250 - i, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, 150, Qt::NoButton);
        d.tp.defaults.synchronize();
        ++drags;
    }
    state.counters["writes_per_drag"] =
        double(d.tp.defaults.writeCount(AppSettings::kSoundVolume) - writesBefore) / drags;
    state.counters["stores_per_drag"] = double(d.tp.defaults.storeCount - storesBefore) / drags;
    InterfaceSound::releaseEngine();
}
BENCHMARK(BM_SliderDragWrites)->Unit(benchmark::kMicrosecond);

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
