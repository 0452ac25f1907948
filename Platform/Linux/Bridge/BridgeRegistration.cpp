#include "BridgeRegistration.h"

#include "BridgeInstaller.h"
#include "BrowserBridge/protocol/BridgeProtocol.h"
#include "Platform/Log.h"

#include <QFileSystemWatcher>

namespace tolvin {

BridgeRegistration::BridgeRegistration(Log* log, QObject* parent) : QObject(parent), m_log(log) {}

void BridgeRegistration::start() {
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        // Only entries of the folder itself: a browser's first start makes its folder there.
        m_watcher->addPath(QString::fromStdString(BridgeInstaller::configFolder()));
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &BridgeRegistration::registerNewFolders);
    }
    registerNewFolders();
}

void BridgeRegistration::registerNewFolders() {
    std::vector<std::string> fresh;
    for (std::string& folder : BridgeInstaller::browserFolders()) {
        if (!m_done.contains(folder)) {
            fresh.push_back(std::move(folder));
        }
    }
    if (fresh.empty()) {
        return;
    }
    const auto host = BridgeInstaller::hostPath();
    if (!host) {
        if (m_log && !m_loggedMissingHost) {
            m_log->error("BrowserBridge", std::string("Registering the browser bridge failed: ") +
                                              bridge::kHostExecutable + " was not found");
        }
        m_loggedMissingHost = true;
        return;
    }
    for (const std::string& folder : fresh) {
        // A failure is logged and tried again at the folder's next change.
        if (BridgeInstaller::writeManifest(folder, *host, m_log)) {
            m_done.insert(folder);
            emit registered(QString::fromStdString(folder));
        }
    }
}

} // namespace tolvin
