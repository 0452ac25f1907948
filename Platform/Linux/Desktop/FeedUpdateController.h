#pragma once

#include "Platform/RunLoop.h"
#include "Platform/UpdateFramework.h"
#include "UpdateFeed.h"

#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace tolvin {

struct Platform;

// Checks the update feed and tells the user of a newer version, whose release
// page it can open. It never downloads or runs anything else.
class FeedUpdateController : public UpdateController {
public:
    FeedUpdateController(QUrl feed, Platform& platform);
    ~FeedUpdateController() override;
    FeedUpdateController(const FeedUpdateController&) = delete;
    FeedUpdateController& operator=(const FeedUpdateController&) = delete;

    // False while a check runs.
    bool canCheckForUpdates() const override;
    [[nodiscard]] Subscription observeCanCheckForUpdates(std::function<void(bool)> handler,
                                                         bool initial) override;
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    // A check the user asked for: every result is shown, not only a newer version.
    void checkForUpdates() override;

    // The dialog showing the last result, while it is open.
    QMessageBox* dialog() const { return m_dialog; }

    static constexpr const char* kAutomaticKey = "updaterAutomaticallyChecks";
    static constexpr const char* kLastCheckKey = "updaterLastCheckTime";
    static constexpr double kCheckInterval = 24 * 60 * 60;
    static constexpr double kLaunchDelay = 60;
    // Wall time decides, so a machine that sleeps at night still checks daily.
    static constexpr double kDueTestInterval = 60 * 60;

private:
    enum class Trigger { User, Automatic };
    struct Outcome;

    void checkIfDue();
    void check(Trigger trigger);
    void complete(QNetworkReply* reply, Trigger trigger, const Outcome& outcome);
    void present(Trigger trigger, const Outcome& outcome);
    void setChecking(bool checking);

    QUrl m_feed;
    Platform& m_platform;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    QPointer<QMessageBox> m_dialog;
    bool m_checking = false;
    Signal<bool> m_canCheckChanged;
    TimerHandle m_launchCheck;
    TimerHandle m_dueTest;
};

} // namespace tolvin
