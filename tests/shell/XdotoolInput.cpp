#include "XdotoolInput.h"

#include "ShellTestSupport.h"
#include "X11Probe.h"

#include <QProcess>

namespace tolvin::testing {

namespace {

QStringList moveArguments(QPoint p) {
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
}

} // namespace

XdotoolInput::XdotoolInput(X11Probe& probe, InputPauses pauses)
    : m_probe(probe), m_pauses(pauses) {}

QPoint XdotoolInput::at(xcb_window_t window, QPoint inWindow) const {
    return m_probe.geometry(window).topLeft() + inWindow;
}

void XdotoolInput::xdotool(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void XdotoolInput::moveTo(QPoint onScreen) {
    xdotool(moveArguments(onScreen));
}

void XdotoolInput::click(QPoint onScreen, int button) {
    xdotool(moveArguments(onScreen) << QStringLiteral("click") << QString::number(button));
    pauseFor(m_pauses.click);
}

void XdotoolInput::press(QPoint onScreen) {
    xdotool(moveArguments(onScreen) << QStringLiteral("mousedown") << QStringLiteral("1"));
}

void XdotoolInput::release() {
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void XdotoolInput::drag(QPoint from, QPoint to, int steps, int stepPause) {
    press(from);
    pauseFor(50);
    for (int i = 1; i <= steps; ++i) {
        moveTo(from + (to - from) * i / steps);
        pauseFor(stepPause);
    }
    pauseFor(50);
    release();
}

void XdotoolInput::wheel(const QString& button, int clicks) {
    for (int i = 0; i < clicks; ++i) {
        xdotool({QStringLiteral("click"), button});
    }
}

void XdotoolInput::type(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    pauseFor(m_pauses.type);
}

void XdotoolInput::key(const QString& names) {
    xdotool(QStringList{QStringLiteral("key")} + names.split(QLatin1Char(' ')));
    pauseFor(m_pauses.key);
}

} // namespace tolvin::testing
