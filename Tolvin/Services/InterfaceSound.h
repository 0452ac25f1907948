#pragma once

#include "Platform/Audio.h"

#include <string>

namespace tolvin {

// The interface's five sounds on the shared audio engine, each while its setting
// is on, at the sound volume setting. The engine runs while someone holds it
// (the open popover) and stops a few seconds after the last sound otherwise.
class InterfaceSound {
public:
    enum class Sound { keyDown, keyUp, modeSwitch, sessionEnd, blocked };

    // True when the sound was scheduled on a voice (it will be heard).
    static bool play(Sound sound, bool preview);
    static bool isEnabled(Sound sound);

    // Whether the sound can really be heard now: its file and the key-down
    // file (the engine's format) loaded, and the engine running or able to start.
    static bool canPlay(Sound sound);

    // Loaded on first read; null when the file is missing or unreadable.
    static AudioBufferPtr sessionEndBuffer();
    static AudioBufferPtr blockedBuffer();

    static void holdEngine();
    static void releaseEngine();

    // Drops all static state (tests only).
    static void resetForTesting();
};

} // namespace tolvin
