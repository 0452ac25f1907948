#pragma once

#include "Platform/Haptics.h"

#include <optional>

namespace tolvin {

// The interface's trackpad haptics: each named event maps to one pattern (or
// none) and nothing plays while "hapticsEnabled" is off.
class Feedback {
public:
    Feedback() = delete;

    enum class Event {
        keyDown,
        keyUp,
        switchOn,
        switchOff,
        selection,
        sessionStart,
        sessionPause,
        sessionResume,
        sessionStop,
        sessionExtend,
        modeSwitch,
    };

    static std::optional<HapticPattern> pattern(Event event);
    // Reads the setting at every call.
    static void play(Event event);
    // The mode-switch haptic (when enabled), then the mode-switch click.
    static void modeSwitched();

private:
    static bool hapticsEnabled();
    static void perform(HapticPattern pattern);
};

} // namespace tolvin
