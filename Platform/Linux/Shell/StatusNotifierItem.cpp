#include "StatusNotifierItem.h"

#include "Platform/Log.h"
#include "ShellDBusTypes.h"
#include "StatusImageRendering.h"
#include "StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <array>
#include <cmath>

namespace tolvin {

namespace {

constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kLogCategory = "StatusItem";
// Icon sizes hosts pick from; they scale the nearest.
constexpr std::array<int, 4> kIconSides{16, 22, 32, 48};
// A light mark reads on the dark panels most desktops ship with.
const QColor kMarkColour(0xE8, 0xE8, 0xE8);

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

SniPixmap networkOrderPixmap(const QImage& premultiplied) {
    const QImage image = premultiplied.convertToFormat(QImage::Format_ARGB32);
    SniPixmap out{image.width(), image.height(), {}};
    out.bytes.resize(image.width() * image.height() * 4);
    auto* dst = reinterpret_cast<unsigned char*>(out.bytes.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            *dst++ = static_cast<unsigned char>(qAlpha(row[x]));
            *dst++ = static_cast<unsigned char>(qRed(row[x]));
            *dst++ = static_cast<unsigned char>(qGreen(row[x]));
            *dst++ = static_cast<unsigned char>(qBlue(row[x]));
        }
    }
    return out;
}

QString guideFor(const QString& label) {
    QString guide = label;
    for (auto& c : guide) {
        if (c.isDigit()) {
            c = QLatin1Char('0');
        }
    }
    return guide;
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QString id, Log* log, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_id(std::move(id)), m_log(log),
      m_adaptor(new StatusNotifierItemAdaptor(this)), m_menu(this) {
    registerShellDBusTypes();
}

double StatusNotifierItem::quantisedAlpha(double alpha) {
    constexpr double low = 0.3;
    const double a = std::clamp(alpha, low, 1.0);
    const double step = (1.0 - low) / (kAlphaLevels - 1);
    return low + std::round((a - low) / step) * step;
}

void StatusNotifierItem::start() {
    if (m_started || !m_bus.isConnected()) {
        return;
    }
    m_started = true;
    if (!m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors) ||
        !m_menu.exportOn(m_bus)) {
        if (m_log) {
            m_log->error(kLogCategory, "Could not export the status item on the session bus");
        }
        return;
    }
    m_watcher = new QDBusServiceWatcher(QString::fromLatin1(kWatcherService), m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    setRegistered(false);
                } else {
                    registerWithWatcher();
                }
            });
    requestServiceName();
}

void StatusNotifierItem::requestServiceName() {
    const QString name =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    auto call = busCall(QStringLiteral("RequestName"));
    call << name << uint(4); // do not queue
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this,
            [this, name](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<uint> reply = *w;
                const bool owned = !reply.isError() && (reply.value() == 1 || reply.value() == 4);
                // Hosts also accept the connection's unique name.
                m_serviceName = owned ? name : m_bus.baseService();
                w->deleteLater();
                lookForWatcher();
            });
}

void StatusNotifierItem::lookForWatcher() {
    auto call = busCall(QStringLiteral("NameHasOwner"));
    call << QString::fromLatin1(kWatcherService);
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<bool> reply = *w;
        w->deleteLater();
        if (!reply.isError() && reply.value()) {
            registerWithWatcher();
        } else {
            setRegistered(false);
        }
    });
}

void StatusNotifierItem::registerWithWatcher() {
    if (m_serviceName.isEmpty()) {
        return; // still asking for our name; that reply looks again
    }
    auto call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath),
        QString::fromLatin1(kWatcherService), QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            if (m_log) {
                m_log->error(kLogCategory, "Could not register the status item: " +
                                               reply.error().message().toStdString());
            }
            setRegistered(false);
        } else {
            setRegistered(true);
        }
    });
}

void StatusNotifierItem::setRegistered(bool registered) {
    // Every answer counts, also the first "no watcher" and a watcher that
    // came back: the owner decides where the item shows.
    m_registered = registered;
    Q_EMIT registrationChanged(registered);
}

void StatusNotifierItem::setIcon(const StatusImage& image, int imageVersion, double alpha) {
    const double level = quantisedAlpha(alpha);
    if (imageVersion == m_imageVersion && std::abs(level - m_alpha) < 1e-9) {
        return;
    }
    m_imageVersion = imageVersion;
    m_alpha = level;
    m_pixmaps.clear();
    for (int side : kIconSides) {
        m_pixmaps.append(networkOrderPixmap(renderStatusIcon(image, side, kMarkColour, level)));
    }
    Q_EMIT m_adaptor->NewIcon();
}

void StatusNotifierItem::setLabel(const QString& label) {
    const QString guide = guideFor(label);
    if (label == m_label && guide == m_guide) {
        return;
    }
    m_label = label;
    m_guide = guide;
    Q_EMIT m_adaptor->XAyatanaNewLabel(m_label, m_guide);
}

void StatusNotifierItem::setTitle(const QString& title) {
    if (title == m_title) {
        return;
    }
    m_title = title;
    Q_EMIT m_adaptor->NewTitle();
    Q_EMIT m_adaptor->NewToolTip();
}

void StatusNotifierItem::activate(QPoint point) {
    // After the reply: the action may open windows.
    QMetaObject::invokeMethod(
        this,
        [this, point] {
            if (onActivate) {
                onActivate(point);
            }
        },
        Qt::QueuedConnection);
}

void StatusNotifierItem::contextMenu(QPoint point) {
    QMetaObject::invokeMethod(
        this,
        [this, point] {
            if (onContextMenu) {
                onContextMenu(point);
            }
        },
        Qt::QueuedConnection);
}

} // namespace tolvin
