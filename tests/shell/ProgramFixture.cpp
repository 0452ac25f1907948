#include "ProgramFixture.h"

namespace tolvin::testing {

namespace {

std::string prepareDisplay() {
    std::string failure;
    if (!usePrivateDisplay(&failure)) {
        return failure;
    }
    shellTestApp();
    return {};
}

} // namespace

ProgramFixture::ProgramFixture(const QString& program, InputPauses pauses)
    : m_failure(prepareDisplay()), tree(bus.address()), tolvin(program),
      windows(probe, [this] { return tolvin.pid(); }), input(probe, pauses) {
    if (m_failure.empty() && (!bus.isRunning() || !probe.isConnected())) {
        m_failure = "no private bus or X connection";
    }
}

} // namespace tolvin::testing
