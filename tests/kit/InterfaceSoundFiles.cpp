#include "InterfaceSoundFiles.h"

#include <fstream>
#include <string>
#include <utility>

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

void writeInterfaceSounds(const std::filesystem::path& root, FakeAudioFileReader& files) {
    std::filesystem::create_directories(root / "Sounds");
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
}

int scheduledSounds(const FakeAudioEngine& engine, InterfaceSound::Sound sound) {
    int count = 0;
    for (const auto& node : engine.nodes) {
        for (const auto& s : node->scheduled) {
            count += s.buffer && s.buffer->frameLength == framesOf(sound);
        }
    }
    return count;
}

} // namespace tolvin::testing
