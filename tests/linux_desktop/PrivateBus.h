#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tolvin::testing {

// A dbus-daemon of the test's own, with no service activation, so no real
// desktop service can answer in place of a test's fake.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool started() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    const QString& failure() const { return m_failure; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
};

} // namespace tolvin::testing
