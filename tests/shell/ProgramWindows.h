#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <xcb/xcb.h>

namespace tolvin::testing {

class X11Probe;

// The windows a running program shows, told apart by their sizes, and what
// they show on the screen.
class ProgramWindows {
public:
    // `pid` is asked each time: the program may be started again.
    ProgramWindows(X11Probe& probe, std::function<std::uint32_t()> pid);

    // A viewable window of the program of this size.
    std::optional<xcb_window_t> sized(const QSize& size);
    std::optional<xcb_window_t> popover() { return sized({400, 578}); }
    std::optional<xcb_window_t> picker() { return sized({480, 560}); }
    // The block alert, 360 wide and as high as its text.
    std::optional<xcb_window_t> blockAlert();
    // The status strip (24 high) once it shows, waiting up to 15 s.
    std::optional<xcb_window_t> waitForStatusStrip();

    // The share of an area inside a window whose pixels are near a colour.
    double share(xcb_window_t window, const QRect& area, const QColor& tone);
    // How much of the popover's header badge reads near a colour (0 when
    // the popover is closed); whether it reads in one tone and not the other.
    double badgeShare(const QColor& tone);
    bool badgeReads(const QColor& tone, const QColor& other);

    // Runs `action` and waits up to 15 s until the window's `area` shows
    // something else.
    bool changes(xcb_window_t window, const QRect& area, const std::function<void()>& action);
    // Waits up to 15 s until the window's `area` has shown the same for 300 ms.
    bool settles(xcb_window_t window, const QRect& area);

private:
    X11Probe& m_probe;
    std::function<std::uint32_t()> m_pid;
};

// The share of an image's pixels near a colour.
double toneShare(const QImage& image, const QColor& tone);

} // namespace tolvin::testing
