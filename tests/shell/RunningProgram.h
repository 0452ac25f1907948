#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

namespace tolvin::testing {

// One run of a program under test, killed with the object if it still runs.
class RunningProgram {
public:
    explicit RunningProgram(QString program);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts the program (again, once it has finished); false when it did not.
    bool start(const QProcessEnvironment& environment,
               QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
               const QStringList& arguments = {});
    // Asks it to quit (SIGTERM), killing it when it has not within 15 s.
    void quit();
    void kill();

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    std::uint32_t pid() const { return static_cast<std::uint32_t>(m_process.processId()); }
    QProcess& process() { return m_process; }

private:
    QString m_program;
    QProcess m_process;
};

// The tests' X client: its first window once it has said which it is (it
// prints "ready <window>..." once they are mapped).
class ClientProgram {
public:
    explicit ClientProgram(QString program) : m_run(std::move(program)) {}
    std::optional<xcb_window_t> start(const QProcessEnvironment& environment,
                                      const QStringList& arguments);

private:
    RunningProgram m_run;
};

} // namespace tolvin::testing
