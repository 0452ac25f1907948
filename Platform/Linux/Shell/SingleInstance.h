#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

namespace tolvin {

class Log;

// One instance per user: the first process owns a name on the session bus;
// a later one asks it to reopen and then leaves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.tolvin.Tolvin";
    static constexpr const char* kPath = "/org/tolvin/Tolvin";
    static constexpr const char* kInterface = "org.tolvin.Tolvin";

    SingleInstance(QDBusConnection bus, Log* log, QObject* parent = nullptr);

    // Asynchronous. onPrimary: this process runs the application (also when
    // there is no bus to ask). onSecondary: the running one was told (or
    // could not be reached, false) and this process should exit.
    void start(std::function<void()> onPrimary, std::function<void(bool told)> onSecondary);

    // Called when a later launch asks this instance to reopen.
    std::function<void()> onReopen;

    // Exported method, for the adaptor.
    void reopenRequested();

private:
    void tellRunningInstance();

    QDBusConnection m_bus;
    Log* m_log;
    std::function<void()> m_onPrimary;
    std::function<void(bool)> m_onSecondary;
};

} // namespace tolvin
