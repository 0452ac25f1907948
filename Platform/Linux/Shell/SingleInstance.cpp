#include "SingleInstance.h"

#include "Platform/Log.h"
#include "SingleInstanceAdaptor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>

namespace tolvin {

namespace {
constexpr const char* kLogCategory = "Application";
constexpr int kReopenTimeoutMs = 3000;
} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, Log* log, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_log(log) {
    new SingleInstanceAdaptor(this);
}

void SingleInstance::reopenRequested() {
    // After the reply, so the caller can leave at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (onReopen) {
                onReopen();
            }
        },
        Qt::QueuedConnection);
}

void SingleInstance::start(std::function<void()> onPrimary, std::function<void(bool)> onSecondary) {
    m_onPrimary = std::move(onPrimary);
    m_onSecondary = std::move(onSecondary);
    if (!m_bus.isConnected()) {
        if (m_log) {
            m_log->error(kLogCategory, "No session bus: cannot keep to one instance");
        }
        m_onPrimary();
        return;
    }
    m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors);
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    call << QString::fromLatin1(kService) << uint(4); // do not queue
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kReopenTimeoutMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            if (m_log) {
                m_log->error(kLogCategory, "Could not ask for the application's bus name: " +
                                               reply.error().message().toStdString());
            }
            m_onPrimary();
            return;
        }
        // 1: primary owner, 4: already ours; 3: someone else runs Tolvin.
        if (reply.value() == 1 || reply.value() == 4) {
            m_onPrimary();
        } else {
            tellRunningInstance();
        }
    });
}

void SingleInstance::tellRunningInstance() {
    auto call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), QStringLiteral("Reopen"));
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kReopenTimeoutMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<> reply = *w;
        w->deleteLater();
        if (reply.isError() && m_log) {
            m_log->error(kLogCategory, "The running Tolvin did not answer: " +
                                           reply.error().message().toStdString());
        }
        m_onSecondary(!reply.isError());
    });
}

} // namespace tolvin
