#pragma once

// Public surface used by the session manager, the block alert, the key styles,
// the popover and the panes. The engine's state is the sound module's own.

#include "Platform/Audio.h"

#include <string>

namespace tolvin {

class InterfaceSound {
public:
    enum class Sound { keyDown, keyUp, modeSwitch, sessionEnd, blocked };

    // True when the sound was scheduled on a voice (it will be heard).
    static bool play(Sound sound, bool preview);
    static bool isEnabled(Sound sound);

    // Loaded on first read; null when the file is missing or unreadable.
    static AudioBufferPtr sessionEndBuffer();
    static AudioBufferPtr blockedBuffer();

    static void holdEngine();
    static void releaseEngine();

    // Drops all static state (tests only).
    static void resetForTesting();
};

} // namespace tolvin
