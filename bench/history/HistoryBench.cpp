// The history and presets tabs: the first frame of a history tab of ten
// cards (icons and summaries), with ten and with 10,000 stored sessions side
// by side; a frame of scrolling and of pulling; the first frame after each
// tab switch. Frames are painted into the window's backing store at 2x
// (offscreen).

#include "Platform/ApplicationIconProvider.h"
#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/RecordingHaptics.h"
#include "Platform/Testing/RecordingNotifications.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/History/CardList.h"
#include "Tolvin/Views/History/HistoryView.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

class SolidIcons : public ApplicationIconProvider {
public:
    QIcon iconForFile(const std::string& path) const override {
        QPixmap pixmap(64, 64);
        pixmap.fill(QColor::fromHsv(int(std::hash<std::string>()(path) % 360), 160, 200));
        return QIcon(pixmap);
    }
    QIcon iconForRunningApplication(const RunningApplication&) const override { return {}; }
};

// The doubles, a stored history of `count` sessions that each block five
// applications (installed, or not: no icons) and some websites, and the
// manager over them.
struct Scene {
    TestPlatform tp;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    RecordingNotifications notifications;
    RecordingHaptics haptics;
    SolidIcons icons;
    std::unique_ptr<FocusManager> manager;

    explicit Scene(int count, bool withIcons = true) {
        CategoryStore::resetSharedForTesting();
        AppIconView::resetForTesting();
        tp.platform.workspace = &workspace;
        tp.platform.notifications = &notifications;
        tp.platform.haptics = &haptics;
        tp.platform.applicationFolders = &folders;
        tp.platform.applicationIcons = &icons;
        AppSettings::registerDefaults(tp.defaults);
        const std::vector<std::string> apps{"Slack", "Discord", "Steam", "Telegram", "Mail"};
        for (const auto& app : apps) {
            if (withIcons) {
                folders.add("/Applications", app + ".app");
            }
        }
        std::vector<FocusSession> history;
        for (int i = 0; i < count; ++i) {
            FocusSession s = FocusSession::make("Write chapter " + std::to_string(i), 1500, apps,
                                                {"example.com", "news.example.org"},
                                                {BlockCategory::builtIns().at(4)});
            s.startTime = tp.clock.now() - 3600.0 * (count - i);
            s.endTime = *s.startTime + 1500;
            s.outcome = SessionOutcome::endedEarly;
            s.focusedTime = 900;
            history.push_back(std::move(s));
        }
        tp.defaults.set(FocusManager::kSessionHistoryKey, *encodeJson(history));
        manager = std::make_unique<FocusManager>(tp.platform);
        manager->savePreset(manager->sessionHistory().back());
    }
    ~Scene() {
        manager.reset();
        CategoryStore::resetSharedForTesting();
        AppIconView::resetForTesting();
    }
};

// Counts the frames a window's content was painted in.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        frames += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Shows a window and lets the window system expose it (its first frame).
void expose(QWidget& widget) {
    widget.show();
    QCoreApplication::processEvents();
}

// One frame as the window system gets it: the whole window painted into its
// backing store, at the 2x scale the program runs with.
void paint(QWidget& widget) {
    widget.repaint();
    benchmark::ClobberMemory();
}

void checkPainted(benchmark::State& state, const PaintCounter& counter) {
    if (counter.frames == 0) {
        state.SkipWithError("nothing was painted");
    }
}

// Building the tab and its first frame.
void BM_HistoryFirstFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)), state.range(1) == 1);
    for (auto _ : state) {
        HistoryView view(*scene.manager, 22);
        PaintCounter counter(view);
        view.resize(400, 440);
        expose(view);
        paint(view);
        state.PauseTiming();
        checkPainted(state, counter);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryFirstFrame)
    ->ArgsProduct({{10, 10000}, {1, 0}})
    ->ArgNames({"stored", "icons"})
    ->Unit(benchmark::kMillisecond);

// One frame of the shown tab moved by scrolling (0) or pulling past the top (1).
void BM_HistoryScrollFrame(benchmark::State& state) {
    Scene scene(10, state.range(1) == 1);
    HistoryView view(*scene.manager, 22);
    view.resize(400, 440);
    expose(view);
    PaintCounter counter(view);
    CardList* list = view.list();
    const bool pulling = state.range(0) == 1;
    list->beginInteraction();
    int step = 0;
    for (auto _ : state) {
        const qreal offset = pulling ? -qreal(step % 30) : qreal(step % 400);
        list->setContentOffset(offset);
        paint(view);
        ++step;
    }
    checkPainted(state, counter);
    list->setContentOffset(0);
    list->endInteraction();
    AnimationClock::shared().settle();
}
BENCHMARK(BM_HistoryScrollFrame)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"pull", "icons"})
    ->Unit(benchmark::kMillisecond);

// The first frame after switching to a tab from the one before it
// (presets → start, start → history, history → presets): the tab built,
// laid out and painted one animation step into its fade.
void BM_TabSwitch(benchmark::State& state) {
    Scene scene(10);
    FocusView view(*scene.manager, CategoryStore::shared());
    expose(view);
    PaintCounter counter(view);
    const FocusTab order[] = {FocusTab::start, FocusTab::history, FocusTab::presets};
    const FocusTab target = order[state.range(0)];
    const FocusTab before = order[(state.range(0) + 2) % 3];
    for (auto _ : state) {
        state.PauseTiming();
        view.selectTab(before);
        AnimationClock::shared().settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paint(view);
        state.ResumeTiming();
        // The arriving tab fades in: its first frame is the animation's
        // first step.
        view.selectTab(target);
        AnimationClock::shared().advance(AnimationClock::frameInterval);
        paint(view);
    }
    checkPainted(state, counter);
}
BENCHMARK(BM_TabSwitch)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("to_start_history_presets")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    if (const char* source = std::getenv("TOLVIN_SOURCE_DIR")) {
        Instrument::registerFonts(QString(source) + "/Tolvin/Resources/Fonts");
    }
    AnimationClock::shared().setManual(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
