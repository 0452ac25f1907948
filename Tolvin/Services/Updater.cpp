#include "Updater.h"

#include "Platform/AppInfo.h"
#include "Platform/Platform.h"

namespace tolvin {

namespace {
std::unique_ptr<Updater>& sharedInstance() {
    static std::unique_ptr<Updater> instance;
    return instance;
}
} // namespace

Updater& Updater::shared() {
    auto& instance = sharedInstance();
    if (!instance) {
        instance.reset(new Updater());
    }
    return *instance;
}

void Updater::resetSharedForTesting() {
    sharedInstance().reset();
}

Updater::Updater() {
    Platform& platform = Platform::current();
    if (!platform.appInfo || !platform.updateFramework) {
        return;
    }
    const auto feed = platform.appInfo->infoValue(kUpdateFeedInfoKey);
    if (!feed) {
        return;
    }
    m_controller = platform.updateFramework->startController(*feed);
    if (!m_controller) {
        return;
    }
    setAutomaticallyChecksForUpdates(m_controller->automaticallyChecksForUpdates());
    m_canCheckSubscription = m_controller->observeCanCheckForUpdates(
        [this](bool value) { setCanCheckForUpdates(value); }, true);
}

UpdateController* Updater::controller() const {
    return m_controller.get();
}

bool Updater::canCheckForUpdates() const {
    return m_canCheckForUpdates;
}

bool Updater::automaticallyChecksForUpdates() const {
    return m_automaticallyChecksForUpdates;
}

void Updater::setAutomaticallyChecksForUpdates(bool enabled) {
    announceWillChange();
    m_automaticallyChecksForUpdates = enabled;
    if (m_controller) {
        m_controller->setAutomaticallyChecksForUpdates(enabled);
    }
}

void Updater::setCanCheckForUpdates(bool value) {
    announceWillChange();
    m_canCheckForUpdates = value;
}

} // namespace tolvin
