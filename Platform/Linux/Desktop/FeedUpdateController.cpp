#include "FeedUpdateController.h"

#include "Platform/AppInfo.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>

namespace tolvin {

namespace {
constexpr const char* kLogCategory = "Updater";
constexpr int kTransferTimeoutMs = 30000;
} // namespace

struct FeedUpdateController::Outcome {
    enum class Kind { Newer, UpToDate, Failed } kind = Kind::Failed;
    UpdateFeed feed;
    QString error;

    static Outcome failed(const QString& error) { return {Kind::Failed, {}, error}; }
};

FeedUpdateController::FeedUpdateController(QUrl feed, Platform& platform)
    : m_feed(std::move(feed)), m_platform(platform) {
    if (!UpdateFeed::isAllowedFeedAddress(m_feed)) {
        m_platform.log->error(kLogCategory, "The update feed address is refused (https only): " +
                                                m_feed.toString().toStdString());
    }
    m_launchCheck = m_platform.runLoop->after(kLaunchDelay, [this] { checkIfDue(); });
    m_dueTest = m_platform.runLoop->scheduleRepeating(kDueTestInterval, [this] { checkIfDue(); });
}

FeedUpdateController::~FeedUpdateController() {
    if (m_reply) {
        m_reply->disconnect();
        m_reply->abort();
        delete m_reply;
    }
    delete m_dialog;
}

bool FeedUpdateController::canCheckForUpdates() const {
    return !m_checking;
}

Subscription FeedUpdateController::observeCanCheckForUpdates(std::function<void(bool)> handler,
                                                             bool initial) {
    if (initial) {
        handler(canCheckForUpdates());
    }
    return m_canCheckChanged.subscribe(std::move(handler));
}

bool FeedUpdateController::automaticallyChecksForUpdates() const {
    const Defaults& defaults = *m_platform.defaults;
    return defaults.hasStoredValue(kAutomaticKey) ? defaults.boolForKey(kAutomaticKey) : true;
}

void FeedUpdateController::setAutomaticallyChecksForUpdates(bool enabled) {
    m_platform.defaults->set(kAutomaticKey, enabled);
}

void FeedUpdateController::checkForUpdates() {
    if (!m_checking) {
        check(Trigger::User);
    }
}

void FeedUpdateController::checkIfDue() {
    if (m_checking || !automaticallyChecksForUpdates()) {
        return;
    }
    const Defaults& defaults = *m_platform.defaults;
    const double now = m_platform.clock->now();
    if (defaults.hasStoredValue(kLastCheckKey)) {
        const double last = defaults.doubleForKey(kLastCheckKey);
        // A last check "in the future" means the clock was set back: check again.
        if (last <= now && now - last < kCheckInterval) {
            return;
        }
    }
    check(Trigger::Automatic);
}

void FeedUpdateController::setChecking(bool checking) {
    if (m_checking != checking) {
        m_checking = checking;
        m_canCheckChanged.notify(!checking);
    }
}

void FeedUpdateController::check(Trigger trigger) {
    // Counted when it starts, so a failing feed is not asked more than once a day.
    m_platform.defaults->set(kLastCheckKey, m_platform.clock->now());
    if (!UpdateFeed::isAllowedFeedAddress(m_feed)) {
        present(trigger,
                Outcome::failed(QStringLiteral("The update feed must be an https address.")));
        return;
    }
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
    }
    QNetworkRequest request(m_feed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    setChecking(true);

    auto received = std::make_shared<QByteArray>();
    const auto tooLarge = [] {
        return Outcome::failed(QStringLiteral("The update feed is larger than %1 KiB.")
                                   .arg(UpdateFeed::kMaximumSize / 1024));
    };
    QObject::connect(
        reply, &QNetworkReply::redirected, reply, [this, reply, trigger](const QUrl& target) {
            if (UpdateFeed::isAllowedFeedAddress(target)) {
                Q_EMIT reply->redirectAllowed();
            } else {
                complete(reply, trigger,
                         Outcome::failed(
                             QStringLiteral("The update feed redirected to a refused address.")));
            }
        });
    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [this, reply, trigger, tooLarge] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > UpdateFeed::kMaximumSize) {
                complete(reply, trigger, tooLarge());
            }
        });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [this, reply, trigger, received, tooLarge] {
                         *received += reply->read(UpdateFeed::kMaximumSize + 1 - received->size());
                         if (received->size() > UpdateFeed::kMaximumSize) {
                             complete(reply, trigger, tooLarge());
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, trigger, received] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
            complete(reply, trigger,
                     Outcome::failed(
                         QStringLiteral("The update server answered %1.").arg(status.toInt())));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            complete(reply, trigger, Outcome::failed(reply->errorString()));
            return;
        }
        *received += reply->readAll();
        const auto feed = UpdateFeed::parse(*received);
        if (!feed) {
            complete(reply, trigger,
                     Outcome::failed(QStringLiteral("The update feed could not be read.")));
            return;
        }
        const QString current = QString::fromStdString(
            m_platform.appInfo->infoValue(kShortVersionInfoKey).value_or("0"));
        const bool newer = UpdateFeed::compareVersions(feed->version, current) > 0;
        complete(reply, trigger,
                 {newer ? Outcome::Kind::Newer : Outcome::Kind::UpToDate, *feed, QString()});
    });
}

void FeedUpdateController::complete(QNetworkReply* reply, Trigger trigger, const Outcome& outcome) {
    if (reply != m_reply) {
        return; // already settled (an abort reports once more)
    }
    m_reply = nullptr;
    reply->disconnect();
    if (reply->isRunning()) {
        reply->abort();
    }
    reply->deleteLater();
    setChecking(false);
    present(trigger, outcome);
}

void FeedUpdateController::present(Trigger trigger, const Outcome& outcome) {
    const QString current =
        QString::fromStdString(m_platform.appInfo->infoValue(kShortVersionInfoKey).value_or("0"));
    if (outcome.kind == Outcome::Kind::Failed) {
        m_platform.log->error(kLogCategory, "Update check failed: " + outcome.error.toStdString());
    }
    if (trigger == Trigger::Automatic && outcome.kind != Outcome::Kind::Newer) {
        return;
    }
    delete m_dialog;
    auto* box = new QMessageBox;
    m_dialog = box;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    // Feed texts are shown as they are, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(QStringLiteral("Software Update"));
    switch (outcome.kind) {
    case Outcome::Kind::Newer: {
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("A new version of Tolvin is available!"));
        box->setInformativeText(
            QStringLiteral("Tolvin %1 is now available \u2014 you have %2. Would you like to open "
                           "its download page?")
                .arg(outcome.feed.version, current));
        if (!outcome.feed.notes.isEmpty()) {
            box->setDetailedText(outcome.feed.notes);
        }
        QPushButton* open =
            box->addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
        box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        box->setDefaultButton(open);
        const QUrl page = outcome.feed.releasePage;
        QObject::connect(open, &QPushButton::clicked, box, [page] {
            if (page.scheme() == QLatin1String("https")) {
                QDesktopServices::openUrl(page);
            }
        });
        break;
    }
    case Outcome::Kind::UpToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("You\u2019re up to date!"));
        box->setInformativeText(
            QStringLiteral("Tolvin %1 is currently the newest version available.").arg(current));
        box->addButton(QMessageBox::Ok);
        break;
    case Outcome::Kind::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(QStringLiteral("Update Error!"));
        box->setInformativeText(
            QStringLiteral("Tolvin couldn\u2019t check for updates: %1").arg(outcome.error));
        box->addButton(QMessageBox::Ok);
        break;
    }
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace tolvin
