#include "InterfaceSound.h"

#include "ExceptionGuard/ExceptionGuard.h"
#include "Platform/AppInfo.h"
#include "Platform/Defaults.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/RunLoop.h"
#include "Tolvin/Models/AppSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tolvin {

namespace {

using Sound = InterfaceSound::Sound;

constexpr std::size_t kPoolSize = 4;
constexpr double kIdleStopDelay = 3.0;
constexpr const char* kLogCategory = "InterfaceSound";

struct SoundInfo {
    const char* caseName;
    const char* fileName;
    const char* settingKey;
};

const SoundInfo& info(Sound sound) {
    static const std::array<SoundInfo, 5> table{{
        {"keyDown", "key-down", AppSettings::kKeySoundsEnabled},
        {"keyUp", "key-up", AppSettings::kKeySoundsEnabled},
        {"modeSwitch", "mode-switch", AppSettings::kKeySoundsEnabled},
        {"sessionEnd", "chime", AppSettings::kSessionEndChimeEnabled},
        {"blocked", "blocked", AppSettings::kBlockSoundEnabled},
    }};
    return table[static_cast<std::size_t>(sound)];
}

struct LoadedBuffer {
    bool loaded = false;
    AudioBufferPtr buffer;
};

// Process-wide, main thread only.
struct State {
    AudioEngine* engine = nullptr;
    bool engineLookedUp = false;
    std::vector<AudioPlayerNodePtr> voices;
    std::size_t nextVoice = 0;
    std::map<Sound, AudioPlayerNodePtr> soloVoices;
    std::array<LoadedBuffer, 5> buffers;
    int holds = 0;
    TimerHandle pendingStop;
    Subscription configurationObserver;
    // Bumped by a reset so that blocks queued before it do nothing.
    std::uint64_t generation = 0;
};

State& state() {
    static State s;
    return s;
}

AudioEngine* engine() {
    auto& s = state();
    if (!s.engineLookedUp) {
        s.engine = Platform::current().audioEngine;
        s.engineLookedUp = true;
    }
    return s.engine;
}

bool engineRunning() {
    auto* e = engine();
    return e && e->isRunning();
}

AudioBufferPtr loadBuffer(const std::string& name) {
    auto& platform = Platform::current();
    if (!platform.appInfo || !platform.audioFiles) {
        return nullptr;
    }
    const auto path = platform.appInfo->resourcePath(name, "wav", "Sounds");
    if (!path) {
        return nullptr;
    }
    auto buffer = platform.audioFiles->readWhole(*path);
    if (!buffer || buffer->channels.size() != buffer->format.channelCount) {
        return nullptr;
    }
    return buffer;
}

AudioBufferPtr buffer(Sound sound) {
    auto& slot = state().buffers[static_cast<std::size_t>(sound)];
    if (!slot.loaded) {
        slot.buffer = loadBuffer(info(sound).fileName);
        slot.loaded = true;
    }
    return slot.buffer;
}

template <typename Describe, typename Body> bool guarded(Describe describe, Body body) {
    ExceptionGuardError error;
    if (ExceptionGuard::catching(body, &error)) {
        return true;
    }
    if (auto* log = Platform::current().log) {
        log->error(kLogCategory, "Couldn't " + describe() + ": " + error.localizedDescription);
    }
    return false;
}

void detachQuietly(AudioEngine& e, const AudioPlayerNodePtr& node) {
    ExceptionGuard::catching([&] { e.detach(node); }, nullptr);
}

void startEngine();

void onConfigurationChange() {
    auto* runLoop = Platform::current().runLoop;
    if (!runLoop) {
        return;
    }
    runLoop->post([generation = state().generation] {
        if (generation == state().generation && state().holds >= 1) {
            startEngine();
        }
    });
}

// The pool is made once; a first start that fails part-way detaches what it
// attached, so that failing starts never pile up voices on the engine.
std::vector<AudioPlayerNodePtr> makePool(AudioEngine& e, const AudioFormat& format) {
    std::vector<AudioPlayerNodePtr> made;
    try {
        for (std::size_t i = 0; i < kPoolSize; ++i) {
            auto node = e.makePlayerNode();
            e.attach(node);
            made.push_back(node);
            e.connectToMainMixer(node, format);
        }
    } catch (...) {
        for (const auto& node : made) {
            detachQuietly(e, node);
        }
        throw;
    }
    return made;
}

void prepareGraph(AudioEngine& e, const AudioFormat& poolFormat) {
    auto& s = state();
    if (s.voices.empty()) {
        s.voices = makePool(e, poolFormat);
        s.configurationObserver = e.observeConfigurationChange(onConfigurationChange);
    }
    for (const auto& voice : s.voices) {
        voice->stop();
    }
    for (const auto& [sound, voice] : s.soloVoices) {
        voice->stop();
    }
    e.prepare();
}

void startEngine() {
    auto* e = engine();
    if (!e || e->isRunning()) {
        return;
    }
    const auto keyDown = buffer(Sound::keyDown);
    if (!keyDown || !keyDown->format.isValid()) {
        return;
    }
    const bool prepared = guarded([] { return std::string("start the engine"); },
                                  [&] { prepareGraph(*e, keyDown->format); });
    if (prepared) {
        std::string ignored;
        e->start(&ignored);
    }
}

void updateEngine() {
    auto& s = state();
    if (s.pendingStop) {
        s.pendingStop->invalidate();
        s.pendingStop.reset();
    }
    if (s.holds >= 1) {
        startEngine();
        return;
    }
    if (!engineRunning()) {
        return;
    }
    auto* runLoop = Platform::current().runLoop;
    if (!runLoop) {
        return;
    }
    s.pendingStop = runLoop->after(kIdleStopDelay, [generation = s.generation] {
        auto& current = state();
        if (generation != current.generation) {
            return;
        }
        current.pendingStop.reset();
        if (current.holds > 0) {
            return;
        }
        if (auto* e = engine()) {
            e->stop();
        }
    });
}

AudioPlayerNodePtr soloVoice(Sound sound, const AudioFormat& format) {
    auto& s = state();
    if (auto it = s.soloVoices.find(sound); it != s.soloVoices.end()) {
        return it->second;
    }
    auto* e = engine();
    auto node = e->makePlayerNode();
    e->attach(node);
    // Stored before connecting, so that a failed connect is detached with the rest.
    s.soloVoices[sound] = node;
    e->connectToMainMixer(node, format);
    return node;
}

AudioPlayerNodePtr voice(Sound sound, const AudioFormat& format) {
    auto& s = state();
    const auto keyDown = buffer(Sound::keyDown);
    if (keyDown && keyDown->format == format && s.voices.size() == kPoolSize) {
        auto node = s.voices[s.nextVoice];
        s.nextVoice = (s.nextVoice + 1) % kPoolSize;
        return node;
    }
    return soloVoice(sound, format);
}

float volumeSetting() {
    auto* defaults = Platform::current().defaults;
    const double volume = defaults ? defaults->doubleForKey(AppSettings::kSoundVolume) : 0.0;
    if (!std::isfinite(volume)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

} // namespace

bool InterfaceSound::isEnabled(Sound sound) {
    auto* defaults = Platform::current().defaults;
    return defaults && defaults->boolForKey(info(sound).settingKey);
}

bool InterfaceSound::play(Sound sound, bool preview) {
    if (!preview && !isEnabled(sound)) {
        return false;
    }
    const auto samples = buffer(sound);
    if (!samples) {
        return false;
    }
    if (!engineRunning()) {
        startEngine();
        updateEngine();
    }
    if (!engineRunning()) {
        return false;
    }
    auto* e = engine();
    e->setMainMixerOutputVolume(volumeSetting());
    const bool scheduled = guarded([sound] { return std::string("play ") + info(sound).caseName; },
                                   [&] {
                                       auto node = voice(sound, samples->format);
                                       node->scheduleBuffer(samples, true);
                                       if (!node->isPlaying()) {
                                           node->play();
                                       }
                                   });
    if (!scheduled) {
        e->stop();
        auto& solos = state().soloVoices;
        if (auto it = solos.find(sound); it != solos.end()) {
            auto node = it->second;
            solos.erase(it);
            detachQuietly(*e, node);
        }
    }
    return scheduled;
}

bool InterfaceSound::canPlay(Sound sound) {
    if (!buffer(sound)) {
        return false;
    }
    const auto keyDown = buffer(Sound::keyDown);
    if (!keyDown || !keyDown->format.isValid()) {
        return false;
    }
    if (!engineRunning()) {
        startEngine();
        updateEngine();
    }
    return engineRunning();
}

AudioBufferPtr InterfaceSound::sessionEndBuffer() {
    return buffer(Sound::sessionEnd);
}

AudioBufferPtr InterfaceSound::blockedBuffer() {
    return buffer(Sound::blocked);
}

void InterfaceSound::holdEngine() {
    ++state().holds;
    updateEngine();
}

void InterfaceSound::releaseEngine() {
    auto& s = state();
    s.holds = std::max(s.holds - 1, 0);
    updateEngine();
}

void InterfaceSound::resetForTesting() {
    auto& s = state();
    if (s.pendingStop) {
        s.pendingStop->invalidate();
    }
    const auto generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

} // namespace tolvin
