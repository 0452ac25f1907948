#include "RunningProgram.h"

#include "ShellTestSupport.h"

#include <utility>

namespace tolvin::testing {

RunningProgram::RunningProgram(QString program) : m_program(std::move(program)) {}

RunningProgram::~RunningProgram() {
    kill();
}

bool RunningProgram::start(const QProcessEnvironment& environment,
                           QProcess::ProcessChannelMode channels, const QStringList& arguments) {
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(channels);
    m_process.start(m_program, arguments);
    return m_process.waitForStarted(15000);
}

void RunningProgram::quit() {
    m_process.terminate();
    if (!m_process.waitForFinished(15000)) {
        kill();
    }
}

void RunningProgram::kill() {
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

std::optional<xcb_window_t> ClientProgram::start(const QProcessEnvironment& environment,
                                                 const QStringList& arguments) {
    if (!m_run.start(environment, QProcess::ForwardedErrorChannel, arguments)) {
        return std::nullopt;
    }
    // Read in the event loop: the test's own bus objects keep answering.
    QByteArray line;
    if (!waitUntil(
            [&] {
                line += m_run.process().readAllStandardOutput();
                return line.contains('\n');
            },
            15000)) {
        return std::nullopt;
    }
    const auto words = QString::fromUtf8(line).trimmed().split(QLatin1Char(' '));
    if (words.size() < 2) {
        return std::nullopt;
    }
    return static_cast<xcb_window_t>(words[1].toUInt());
}

} // namespace tolvin::testing
