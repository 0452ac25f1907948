#include "KitFixture.h"

#include "InterfaceSoundFiles.h"
#include "PanelRender.h"

#include <cstdlib>

namespace tolvin::testing {

void KitFixture::SetUp() {
    InterfaceSound::resetForTesting();
    char pattern[] = "/tmp/tolvin-kit-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    tp.appInfo.resourceRoot = root.string();
    tp.platform.audioEngine = &engine;
    tp.platform.audioFiles = &files;
    tp.platform.haptics = &haptics;
    tp.defaults.registerDefaults({{"keySoundsEnabled", true},
                                  {"soundVolume", 0.8},
                                  {"sessionEndChimeEnabled", true},
                                  {"blockSoundEnabled", false},
                                  {"hapticsEnabled", true}});
    writeInterfaceSounds(root, files);
    AnimationClock::shared().setManual(true);
}

void KitFixture::TearDown() {
    AnimationClock::shared().settle();
    InterfaceSound::resetForTesting();
    std::filesystem::remove_all(root);
}

int KitFixture::played(InterfaceSound::Sound sound) const {
    return scheduledSounds(engine, sound);
}

int KitFixture::clicks() const {
    return played(InterfaceSound::Sound::keyDown) + played(InterfaceSound::Sound::keyUp);
}

QImage KitFixture::render(QWidget& widget, qreal dpr) {
    return renderOverPanel(widget, dpr);
}

QColor KitFixture::at(const QImage& image, QPointF point) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * dpr), int(point.y() * dpr));
}

} // namespace tolvin::testing
