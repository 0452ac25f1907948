#pragma once

#include "WorkspaceChoice.h"

#include <QDBusConnection>

namespace tolvin {

// The session's facts from the environment and the session bus.
class DBusSessionProbe : public SessionProbe {
public:
    explicit DBusSessionProbe(QDBusConnection bus) : m_bus(std::move(bus)) {}
    bool isWaylandSession() const override;
    bool kwinOnBus() const override;
    bool shellExtensionAnswers() const override;
    bool shellExtensionInstalled() const override;

private:
    QDBusConnection m_bus;
};

} // namespace tolvin
