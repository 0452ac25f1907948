#include "ProgramWindows.h"

#include "ShellTestSupport.h"
#include "X11Probe.h"

#include <QElapsedTimer>
#include <cstdlib>
#include <utility>

namespace tolvin::testing {

double toneShare(const QImage& image, const QColor& tone) {
    if (image.isNull()) {
        return 0;
    }
    int near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            near += std::abs(c.red() - tone.red()) + std::abs(c.green() - tone.green()) +
                                std::abs(c.blue() - tone.blue()) <
                            60
                        ? 1
                        : 0;
        }
    }
    return double(near) / (image.width() * image.height());
}

ProgramWindows::ProgramWindows(X11Probe& probe, std::function<std::uint32_t()> pid)
    : m_probe(probe), m_pid(std::move(pid)) {}

std::optional<xcb_window_t> ProgramWindows::sized(const QSize& size) {
    for (auto w : m_probe.clientsOf(m_pid())) {
        if (m_probe.geometry(w).size() == size && m_probe.isViewable(w)) {
            return w;
        }
    }
    return std::nullopt;
}

std::optional<xcb_window_t> ProgramWindows::blockAlert() {
    for (auto w : m_probe.clientsOf(m_pid())) {
        if (m_probe.geometry(w).width() == 360 && m_probe.isViewable(w)) {
            return w;
        }
    }
    return std::nullopt;
}

std::optional<xcb_window_t> ProgramWindows::waitForStatusStrip() {
    std::optional<xcb_window_t> strip;
    waitUntil(
        [&] {
            for (auto w : m_probe.clientsOf(m_pid())) {
                if (m_probe.geometry(w).height() == 24 && m_probe.isViewable(w)) {
                    strip = w;
                }
            }
            return strip.has_value();
        },
        15000);
    return strip;
}

double ProgramWindows::share(xcb_window_t window, const QRect& area, const QColor& tone) {
    return toneShare(m_probe.grab(area.translated(m_probe.geometry(window).topLeft())), tone);
}

double ProgramWindows::badgeShare(const QColor& tone) {
    const auto shown = popover();
    return shown ? share(*shown, QRect(280, 18, 100, 40), tone) : 0;
}

bool ProgramWindows::badgeReads(const QColor& tone, const QColor& other) {
    const double near = badgeShare(tone);
    return near > 0.005 && near > 3 * badgeShare(other);
}

bool ProgramWindows::changes(xcb_window_t window, const QRect& area,
                             const std::function<void()>& action) {
    const QRect onScreen = area.translated(m_probe.geometry(window).topLeft());
    const QImage before = m_probe.grab(onScreen);
    action();
    return waitUntil([&] { return m_probe.grab(onScreen) != before; }, 15000);
}

bool ProgramWindows::settles(xcb_window_t window, const QRect& area) {
    const QRect onScreen = area.translated(m_probe.geometry(window).topLeft());
    QImage last = m_probe.grab(onScreen);
    QElapsedTimer unchanged;
    unchanged.start();
    return waitUntil(
        [&] {
            QImage now = m_probe.grab(onScreen);
            if (now != last) {
                last = std::move(now);
                unchanged.restart();
            }
            return unchanged.elapsed() >= 300;
        },
        15000);
}

} // namespace tolvin::testing
