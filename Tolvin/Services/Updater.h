#pragma once

#include "Platform/Observable.h"
#include "Platform/UpdateFramework.h"

#include <memory>

namespace tolvin {

// The application's side of the update framework: the controller that checks
// (absent without a feed), whether a check can run now, and the automatic-check
// setting; announces each change of the two flags.
class Updater : public ObservableObject {
public:
    // Made on first use from Platform::current().
    static Updater& shared();
    // Drops the shared instance (tests only).
    static void resetSharedForTesting();

    // Present only when the framework was started (a feed is configured).
    UpdateController* controller() const;
    bool canCheckForUpdates() const;
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);

private:
    Updater();
    void setCanCheckForUpdates(bool value);

    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecksForUpdates = false;
    std::unique_ptr<UpdateController> m_controller;
    // Ends before the controller goes.
    Subscription m_canCheckSubscription;
};

} // namespace tolvin
