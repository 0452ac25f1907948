#include "Feedback.h"

#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Services/InterfaceSound.h"

namespace tolvin {

std::optional<HapticPattern> Feedback::pattern(Event event) {
    switch (event) {
    case Event::keyDown:
        return HapticPattern::Generic;
    case Event::keyUp:
        return std::nullopt;
    case Event::switchOn:
    case Event::switchOff:
    case Event::selection:
        return HapticPattern::Alignment;
    case Event::sessionStart:
    case Event::sessionPause:
    case Event::sessionResume:
    case Event::sessionStop:
    case Event::sessionExtend:
    case Event::modeSwitch:
        return HapticPattern::LevelChange;
    }
    return std::nullopt;
}

bool Feedback::hapticsEnabled() {
    const Defaults* defaults = Platform::current().defaults;
    return defaults && defaults->boolForKey(AppSettings::kHapticsEnabled);
}

void Feedback::perform(HapticPattern pattern) {
    if (Haptics* haptics = Platform::current().haptics) {
        haptics->perform(pattern, HapticPerformanceTime::Now);
    }
}

void Feedback::play(Event event) {
    if (!hapticsEnabled()) {
        return;
    }
    if (auto p = pattern(event)) {
        perform(*p);
    }
}

void Feedback::modeSwitched() {
    play(Event::modeSwitch);
    InterfaceSound::play(InterfaceSound::Sound::modeSwitch, false);
}

} // namespace tolvin
