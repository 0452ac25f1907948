#pragma once

#include "ProgramTree.h"
#include "ProgramWindows.h"
#include "RunningProgram.h"
#include "ShellTestSupport.h"
#include "X11Probe.h"
#include "XdotoolInput.h"

#include <QString>
#include <string>

namespace tolvin::testing {

// The real program as a person meets it: this process's own X server with
// openbox, a bus of its own, a temporary XDG tree, the program's process and
// windows, and real input. Tests hold it beside their gtest fixture.
class ProgramFixture {
public:
    explicit ProgramFixture(const QString& program, InputPauses pauses = {});

    // Empty when the display, the bus and the X connection are there; else
    // what is missing.
    const std::string& failure() const { return m_failure; }

private:
    // First: the display comes up before the probe connects to it.
    std::string m_failure;

public:
    PrivateBus bus;
    X11Probe probe;
    ProgramTree tree;
    RunningProgram tolvin;
    ProgramWindows windows;
    XdotoolInput input;
};

} // namespace tolvin::testing
