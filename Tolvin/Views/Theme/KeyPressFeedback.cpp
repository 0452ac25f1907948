#include "KeyPressFeedback.h"

#include "Environment.h"
#include "Feedback.h"
#include "Tolvin/Services/InterfaceSound.h"

namespace tolvin {

void KeyPressFeedback::changed(const QWidget* context, bool isPressed, bool haptics) {
    if (haptics) {
        Feedback::play(isPressed ? Feedback::Event::keyDown : Feedback::Event::keyUp);
    }
    if (Environment::keyClicks(context)) {
        InterfaceSound::play(
            isPressed ? InterfaceSound::Sound::keyDown : InterfaceSound::Sound::keyUp, false);
    }
}

} // namespace tolvin
