#pragma once

#include <QObject>
#include <set>
#include <string>

class QFileSystemWatcher;

namespace tolvin {

class Log;

// Registers the native-messaging host with each supported browser of this
// user whose configuration folder exists, and with each whose folder appears
// later: the configuration folder is watched, so a browser first started
// while the application runs reaches it without a restart.
class BridgeRegistration : public QObject {
    Q_OBJECT
public:
    explicit BridgeRegistration(Log* log, QObject* parent = nullptr);

    // Registers now, then whenever the configuration folder changes.
    void start();

signals:
    // The host was registered in a browser folder it was not registered in.
    void registered(const QString& browserFolder);

private:
    void registerNewFolders();

    Log* m_log;
    QFileSystemWatcher* m_watcher = nullptr;
    std::set<std::string> m_done;
    bool m_loggedMissingHost = false;
};

} // namespace tolvin
