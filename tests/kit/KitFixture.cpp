#include "KitFixture.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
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

void KitFixture::SetUp() {
    InterfaceSound::resetForTesting();
    char pattern[] = "/tmp/tolvin-kit-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    std::filesystem::create_directories(root / "Sounds");
    tp.appInfo.resourceRoot = root.string();
    tp.platform.audioEngine = &engine;
    tp.platform.audioFiles = &files;
    tp.platform.haptics = &haptics;
    tp.defaults.registerDefaults({{"keySoundsEnabled", true},
                                  {"soundVolume", 0.8},
                                  {"sessionEndChimeEnabled", true},
                                  {"blockSoundEnabled", false},
                                  {"hapticsEnabled", true}});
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

void KitFixture::TearDown() {
    AnimationClock::shared().settle();
    InterfaceSound::resetForTesting();
    std::filesystem::remove_all(root);
}

int KitFixture::played(InterfaceSound::Sound sound) const {
    int count = 0;
    for (const auto& node : engine.nodes) {
        for (const auto& s : node->scheduled) {
            count += s.buffer && s.buffer->frameLength == framesOf(sound);
        }
    }
    return count;
}

int KitFixture::clicks() const {
    return played(InterfaceSound::Sound::keyDown) + played(InterfaceSound::Sound::keyUp);
}

QImage KitFixture::render(QWidget& widget, qreal dpr) {
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Instrument::Palette::panel());
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor KitFixture::at(const QImage& image, QPointF point) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * dpr), int(point.y() * dpr));
}

} // namespace tolvin::testing
