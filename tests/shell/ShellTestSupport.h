#pragma once

#include "Platform/StatusItem.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvin::testing {

// A mark image of the menu-bar size filled everywhere (coverage 255).
StatusImage solidMark();

// The process's QApplication, made on first use (tests pick the platform
// through QT_QPA_PLATFORM).
QApplication& shellTestApp();

// An X server with openbox of this process's own, so that other tests' windows
// never take the focus from ours; made once, before the application. False
// (and the reason) when there is no X server to be had.
bool usePrivateDisplay(std::string* failure);

// Runs the event loop until the predicate holds or the time is up.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 15000);
// Runs the event loop for a while, for what has no event to wait for.
void pauseFor(int ms);

// A bus daemon of the test's own, stopped with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A new connection under its own name.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// An asynchronous call, waited for in the event loop.
QDBusMessage callAndWait(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs = 3000);

// Records every signal the connection receives from one sender's object.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    SignalRecorder(QDBusConnection& bus, const QString& service, const QString& path,
                   const QString& interface);
    std::vector<QDBusMessage> messages;
    int count(const QString& member) const;
    void clear() { messages.clear(); }

public Q_SLOTS:
    void record(const QDBusMessage& message) { messages.push_back(message); }
};

class FakeWatcherAdaptor;

// A status notifier watcher as panels provide it, recording registrations.
class FakeWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit FakeWatcher(QDBusConnection bus);
    FakeWatcherAdaptor* adaptor = nullptr;
    ~FakeWatcher() override;
    bool start();
    void stop();
    QStringList registeredServices;
    QStringList registeringSenders;
    // A watcher may run before any panel hosts items.
    bool hasHost = true;
    void registerHost();

    void registerItem(const QString& service);

private:
    QDBusConnection m_bus;
};

class FakeWatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    explicit FakeWatcherAdaptor(FakeWatcher* watcher)
        : QDBusAbstractAdaptor(watcher), m_watcher(watcher) {}
    bool hostRegistered() const { return m_watcher->hasHost; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_watcher->registeredServices; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { m_watcher->registerItem(service); }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    FakeWatcher* m_watcher;
};

// The desktop portal's appearance setting, as xdg-desktop-portal answers it:
// Read gives the colour scheme (0 none, 1 dark, 2 light) in a nested variant.
class FakePortal : public QObject {
    Q_OBJECT
public:
    explicit FakePortal(QDBusConnection bus, uint colourScheme);
    ~FakePortal() override;
    bool start();
    void setColourScheme(uint colourScheme);
    uint colourScheme = 0;

private:
    QDBusConnection m_bus;
};

class FakePortalSettingsAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortalSettingsAdaptor(FakePortal* portal)
        : QDBusAbstractAdaptor(portal), m_portal(portal) {
        setAutoRelaySignals(false);
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key);

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    FakePortal* m_portal;
};

} // namespace tolvin::testing
