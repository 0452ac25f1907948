#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <xcb/xcb.h>

namespace tolvin::testing {

class X11Probe;

// Milliseconds of the event loop after each kind of input.
struct InputPauses {
    int click = 0;
    int type = 0;
    int key = 0;
};

// Real pointer and keyboard input through xdotool, at points on the screen
// or inside a window; each kind may be followed by a pause, for tests that let
// the program take it up before going on.
class XdotoolInput {
public:
    explicit XdotoolInput(X11Probe& probe, InputPauses pauses = {});

    // A point inside a window, on the screen.
    QPoint at(xcb_window_t window, QPoint inWindow) const;

    void moveTo(QPoint onScreen);
    void click(QPoint onScreen, int button = 1);
    void click(xcb_window_t window, QPoint inWindow, int button = 1) {
        click(at(window, inWindow), button);
    }
    void press(QPoint onScreen);
    void release();
    // Presses at `from`, moves to `to` in steps with a pause after each, lets go.
    void drag(QPoint from, QPoint to, int steps, int stepPause);
    // Wheel clicks where the pointer is ("4" up, "5" down).
    void wheel(const QString& button, int clicks);
    void type(const QString& text);
    // One or more key names pressed in turn ("Down Down Return").
    void key(const QString& names);

    static void xdotool(const QStringList& arguments);

private:
    X11Probe& m_probe;
    InputPauses m_pauses;
};

} // namespace tolvin::testing
