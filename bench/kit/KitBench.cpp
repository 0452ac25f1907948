// Painting costs of the kit's busiest pieces at 2× pixel ratio, and the idle
// kit: with everything settled no animation timer runs and nothing wakes up.
// Run with QT_QPA_PLATFORM=offscreen.

#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Shared/ModeSelector.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace tolvin;

namespace {

void paintOnce(benchmark::State& state, QWidget& widget) {
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Instrument::Palette::panel());
        QPainter painter(&image);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintKey(benchmark::State& state) {
    KeyButton key("Presets",
                  KeyButtonStyle{Bevel::key(), Bevel::latched(), 8, state.range(0) == 1});
    key.setFont(Instrument::instrumentFont(13, QFont::Medium, true));
    key.resize(120, 40);
    paintOnce(state, key);
}
BENCHMARK(BM_PaintKey)->Arg(0)->Arg(1)->ArgName("latched");

void BM_PaintPrimaryKey(benchmark::State& state) {
    // In a parent, which holds the glow beside the key.
    QWidget parent;
    parent.resize(368 + 2 * KeyButton::glowMargin, 48 + 2 * KeyButton::glowMargin);
    KeyButton key("Start focus session", PrimaryKeyButtonStyle{}, &parent);
    key.setFont(Instrument::instrumentFont(14, QFont::Medium, true));
    key.setGeometry(KeyButton::glowMargin, KeyButton::glowMargin, 368, 48);
    if (state.range(0) == 1) {
        QEnterEvent hover(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&key, &hover);
    }
    AnimationClock::shared().settle();
    paintOnce(state, parent);
}
BENCHMARK(BM_PaintPrimaryKey)->Arg(0)->Arg(1)->ArgName("hovered");

void BM_PaintLamp(benchmark::State& state) {
    QWidget parent;
    const int m = Lamp::glowMargin(8);
    parent.resize(8 + 2 * m, 8 + 2 * m);
    Lamp lamp(8, Instrument::Palette::amber(), &parent);
    lamp.move(m, m);
    lamp.setOn(true);
    AnimationClock::shared().settle();
    paintOnce(state, parent);
}
BENCHMARK(BM_PaintLamp);

void BM_PaintSelector(benchmark::State& state) {
    ModeSelector selector(FocusTab::presets);
    selector.resize(368, ModeSelector::height);
    selector.show();
    paintOnce(state, selector);
}
BENCHMARK(BM_PaintSelector);

// A second of the event loop with a settled kit shown: timer events and
// frames counted.
void BM_IdleKit(benchmark::State& state) {
    auto& clock = AnimationClock::shared();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(
        new KeyButton("Key", KeyButtonStyle{Bevel::key(), Bevel::latched(), 8, false}));
    layout->addWidget(new KeyButton("Primary", PrimaryKeyButtonStyle{}));
    auto* lamp = new Lamp(8, Instrument::Palette::amber());
    layout->addWidget(lamp);
    auto* selector = new ModeSelector;
    layout->addWidget(selector);
    SwipeOpenID openID;
    layout->addWidget(new SwipeActionsContainer(
        0, &openID, {{"Delete", "trash", Instrument::Palette::stop(), true, true, {}}}, 44, 8, true,
        new QWidget));
    window.resize(400, 400);
    window.show();
    lamp->setOn(true);
    selector->setSelection(FocusTab::history);
    clock.setManual(false);

    struct Counter : QObject {
        int timers = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            timers += e->type() == QEvent::Timer;
            return false;
        }
    } counter;
    for (auto _ : state) {
        state.PauseTiming();
        // Let the motion finish.
        {
            QEventLoop loop;
            QTimer check;
            QObject::connect(&check, &QTimer::timeout, [&] {
                if (clock.activeCount() == 0) {
                    loop.quit();
                }
            });
            check.start(50);
            loop.exec();
        }
        state.ResumeTiming();
        // Then a quiet second: only the timer that ends it may fire.
        const quint64 framesBefore = clock.frames();
        qApp->installEventFilter(&counter);
        counter.timers = 0;
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        qApp->removeEventFilter(&counter);
        state.counters["wakeups_per_s"] = counter.timers - 1;
        state.counters["frames"] = double(clock.frames() - framesBefore);
        state.counters["clock_ticking"] = clock.isTicking() ? 1 : 0;
        if (clock.isTicking() || clock.frames() != framesBefore || counter.timers != 1) {
            state.SkipWithError("something wakes up while the kit is still");
        }
    }
    clock.setManual(true);
}
BENCHMARK(BM_IdleKit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tolvin::testing::TestPlatform platform;
    platform.defaults.registerDefaults({{"hapticsEnabled", true}, {"keySoundsEnabled", false}});
    AnimationClock::shared().setManual(true);
    const char* source = std::getenv("TOLVIN_SOURCE_DIR");
    if (source) {
        Instrument::registerFonts(QString(source) + "/Tolvin/Resources/Fonts");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
