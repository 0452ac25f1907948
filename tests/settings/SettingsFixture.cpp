#include "SettingsFixture.h"

#include "Platform/AppInfo.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <fstream>

namespace tolvin::testing {

namespace {

constexpr std::uint32_t framesOf(InterfaceSound::Sound sound) {
    switch (sound) {
    case InterfaceSound::Sound::keyDown:
        return 441;
    case InterfaceSound::Sound::keyUp:
        return 443;
    case InterfaceSound::Sound::modeSwitch:
        return 882;
    case InterfaceSound::Sound::sessionEnd:
        return 4800;
    case InterfaceSound::Sound::blocked:
        return 4410;
    }
    return 0;
}

} // namespace

SettingsTest::SettingsTest() {
    InterfaceSound::resetForTesting();
    Updater::resetSharedForTesting();
    CategoryStore::resetSharedForTesting();
    char pattern[] = "/tmp/tolvin-settings-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    std::filesystem::create_directories(root / "Sounds");
    tp.appInfo.resourceRoot = root.string();
    tp.appInfo.info[kUpdateFeedInfoKey] = "https://updates.example/feed.xml";
    tp.platform.audioEngine = &engine;
    tp.platform.audioFiles = &files;
    tp.platform.haptics = &haptic;
    tp.platform.loginItems = &loginItems;
    tp.platform.updateFramework = &updates;
    tp.platform.workspace = &workspace;
    tp.platform.applicationFolders = &folders;
    AppSettings::registerDefaults(tp.defaults);
    const std::pair<const char*, InterfaceSound::Sound> sounds[] = {
        {"key-down", InterfaceSound::Sound::keyDown},
        {"key-up", InterfaceSound::Sound::keyUp},
        {"mode-switch", InterfaceSound::Sound::modeSwitch},
        {"chime", InterfaceSound::Sound::sessionEnd},
        {"blocked", InterfaceSound::Sound::blocked}};
    for (const auto& [name, sound] : sounds) {
        const auto path = (root / "Sounds" / (std::string(name) + ".wav")).string();
        std::ofstream(path) << "RIFF";
        files.files[path] = FakeAudioFileReader::makeBuffer({44100, 1}, framesOf(sound));
    }
    AnimationClock::shared().setManual(true);
}

SettingsTest::~SettingsTest() {
    // Widgets of the test are gone; what they queued runs now, on this platform.
    QApplication::processEvents();
    AnimationClock::shared().settle();
    CategoryStore::resetSharedForTesting();
    Updater::resetSharedForTesting();
    InterfaceSound::resetForTesting();
    std::filesystem::remove_all(root);
}

void SettingsTest::removeSound(const char* name) {
    const auto path = (root / "Sounds" / (std::string(name) + ".wav"));
    std::filesystem::remove(path);
    files.files.erase(path.string());
    InterfaceSound::resetForTesting();
}

int SettingsTest::played(InterfaceSound::Sound sound) const {
    int count = 0;
    for (const auto& node : engine.nodes) {
        for (const auto& s : node->scheduled) {
            count += s.buffer && s.buffer->frameLength == framesOf(sound);
        }
    }
    return count;
}

int SettingsTest::clicks() const {
    return played(InterfaceSound::Sound::keyDown) + played(InterfaceSound::Sound::keyUp);
}

int SettingsTest::haptics(HapticPattern pattern) const {
    int count = 0;
    for (const auto& [p, time] : haptic.performed) {
        count += p == pattern;
    }
    return count;
}

void SettingsTest::nextTurn() {
    for (int i = 0; i < 2; ++i) {
        QApplication::processEvents();
        // Views that went with deleteLater() are gone by the next turn.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void SettingsTest::settle(double seconds) {
    nextTurn();
    AnimationClock::shared().advance(seconds);
    nextTurn();
}

void SettingsTest::press(QWidget* widget, QPointF at) {
    QMouseEvent e(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

void SettingsTest::move(QWidget* widget, QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

void SettingsTest::release(QWidget* widget, QPointF at) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

void SettingsTest::click(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    press(widget, centre);
    release(widget, centre);
}

void SettingsTest::typeText(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
}

void SettingsTest::key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

QImage SettingsTest::render(QWidget& widget, qreal dpr) {
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Instrument::Palette::panel());
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace tolvin::testing
