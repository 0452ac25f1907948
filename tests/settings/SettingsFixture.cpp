#include "SettingsFixture.h"

#include "Platform/AppInfo.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "tests/kit/InterfaceSoundFiles.h"
#include "tests/kit/PanelRender.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>

namespace tolvin::testing {

SettingsTest::SettingsTest() {
    InterfaceSound::resetForTesting();
    Updater::resetSharedForTesting();
    CategoryStore::resetSharedForTesting();
    char pattern[] = "/tmp/tolvin-settings-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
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
    writeInterfaceSounds(root, files);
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
    return scheduledSounds(engine, sound);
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
    return renderOverPanel(widget, dpr);
}

} // namespace tolvin::testing
