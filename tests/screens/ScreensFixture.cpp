#include "ScreensFixture.h"

#include "Platform/Haptics.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Services/InterfaceSound.h"
#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace tolvin::testing {

namespace {

QIcon solid(QRgb rgb) {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(rgb));
    return QIcon(pixmap);
}

} // namespace

QIcon RecordingIcons::iconForFile(const std::string& path) const {
    asked.push_back(path);
    return solid(qRgb(200, 40, 40) + QRgb(std::hash<std::string>()(path) & 0x3f3f3f));
}

QIcon RecordingIcons::iconForRunningApplication(const RunningApplication& app) const {
    asked.push_back("running:" + app.localizedName().value_or(""));
    return solid(qRgb(40, 200, 40));
}

ScreensFixture::ScreensFixture() {
    InterfaceSound::resetForTesting();
    CategoryStore::resetSharedForTesting();
    AppIconView::resetForTesting();
    tp.platform.workspace = &workspace;
    tp.platform.notifications = &notifications;
    tp.platform.haptics = &haptics;
    tp.platform.applicationFolders = &folders;
    tp.platform.applicationIcons = &icons;
    AppSettings::registerDefaults(tp.defaults);
    AnimationClock::shared().setManual(true);
}

ScreensFixture::~ScreensFixture() {
    // Leaving widgets are deleted later: let them go while the doubles live.
    AnimationClock::shared().advance(2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_manager.reset();
    CategoryStore::resetSharedForTesting();
    AppIconView::resetForTesting();
    InterfaceSound::resetForTesting();
}

FocusManager& ScreensFixture::manager() {
    if (!m_manager) {
        m_manager = std::make_unique<FocusManager>(tp.platform);
    }
    return *m_manager;
}

void ScreensFixture::turn() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // What was let go for later goes now, as back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreensFixture::advance(double seconds) {
    tp.runLoop.advance(seconds);
    turn();
}

void ScreensFixture::animate(double seconds) {
    AnimationClock::shared().advance(seconds);
    turn();
}

int ScreensFixture::selectionHaptics() const {
    int n = 0;
    for (const auto& [pattern, time] : haptics.performed) {
        n += pattern == HapticPattern::Alignment ? 1 : 0;
    }
    return n;
}

int ScreensFixture::levelChangeHaptics() const {
    int n = 0;
    for (const auto& [pattern, time] : haptics.performed) {
        n += pattern == HapticPattern::LevelChange ? 1 : 0;
    }
    return n;
}

FocusSession ScreensFixture::plan(const std::string& goal, double duration) {
    return FocusSession::make(goal, duration);
}

QImage ScreensFixture::render(QWidget& widget, qreal dpr) {
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Instrument::Palette::panel());
    QPainter painter(&image);
    widget.render(&painter);
    return image;
}

} // namespace tolvin::testing
