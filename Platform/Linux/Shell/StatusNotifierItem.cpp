#include "StatusNotifierItem.h"

#include "DesktopColourScheme.h"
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
// The mark's two tones, each reading on the other's panels (light on a
// dark #353535 about 10:1, dark on a light #F6F5F4 about 15:1).
const QColor kLightMark(0xE8, 0xE8, 0xE8);
const QColor kDarkMark(0x20, 0x21, 0x24);
// The pulse's opacities: its lowest and the steps up to 1, as the icon names carry them.
constexpr double kLowestAlpha = 0.3;
constexpr double kAlphaStep = (1.0 - kLowestAlpha) / (StatusNotifierItem::kAlphaLevels - 1);
constexpr std::array<int, StatusNotifierItem::kAlphaLevels> kLevelPercents{30, 48, 65, 83, 100};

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

int StatusNotifierItem::alphaLevel(double alpha) {
    const double a = std::clamp(alpha, kLowestAlpha, 1.0);
    return static_cast<int>(std::lround((a - kLowestAlpha) / kAlphaStep));
}

double StatusNotifierItem::quantisedAlpha(double alpha) {
    return kLowestAlpha + alphaLevel(alpha) * kAlphaStep;
}

QColor StatusNotifierItem::markColour() const {
    const bool light = m_scheme && m_scheme->scheme() == DesktopColourScheme::Scheme::light;
    return light ? kDarkMark : kLightMark;
}

QString StatusNotifierItem::iconName() const {
    if (m_iconThemePath.isEmpty()) {
        return {};
    }
    const bool dark = markColour() == kDarkMark;
    const int level = alphaLevel(m_alpha < 0 ? 1.0 : m_alpha);
    QString name = QStringLiteral("tolvin-status-") +
                   (dark ? QStringLiteral("dark") : QStringLiteral("light"));
    if (level < kAlphaLevels - 1) {
        name += QLatin1Char('-') + QString::number(kLevelPercents[static_cast<std::size_t>(level)]);
    }
    return name + QStringLiteral("-symbolic");
}

void StatusNotifierItem::setIconThemePath(const QString& folder) {
    if (folder == m_iconThemePath) {
        return;
    }
    m_iconThemePath = folder;
    Q_EMIT m_adaptor->NewIcon();
}

void StatusNotifierItem::start() {
    if (m_started || !m_bus.isConnected()) {
        return;
    }
    m_started = true;
    m_scheme = new DesktopColourScheme(m_bus, DesktopColourScheme::userGtkSettingsFile(), this);
    connect(m_scheme, &DesktopColourScheme::changed, this, [this] {
        if (m_imageVersion >= 0) {
            renderIcon();
        }
    });
    m_scheme->start();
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
                // Answers from a watcher that has gone no longer count.
                ++m_watcherGeneration;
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
    const int generation = m_watcherGeneration;
    connect(watch, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<> reply = *w;
                w->deleteLater();
                if (generation != m_watcherGeneration) {
                    return;
                }
                if (reply.isError()) {
                    if (m_log) {
                        m_log->error(kLogCategory, "Could not register the status item: " +
                                                       reply.error().message().toStdString());
                    }
                    setRegistered(false);
                } else {
                    askForHost();
                }
            });
}

void StatusNotifierItem::followHosts() {
    if (m_followingHosts) {
        return;
    }
    // Any sender: the watcher's owner can change, and the signals name no host we track.
    for (const char* member : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        m_bus.connect(QString(), QString::fromLatin1(kWatcherPath),
                      QString::fromLatin1(kWatcherService), QString::fromLatin1(member), this,
                      SLOT(hostsChanged()));
    }
    m_followingHosts = true;
}

void StatusNotifierItem::hostsChanged() {
    if (m_watcher && !m_serviceName.isEmpty()) {
        askForHost();
    }
}

void StatusNotifierItem::askForHost() {
    followHosts();
    auto call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(kWatcherService)
         << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    const int generation = m_watcherGeneration;
    connect(watch, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<QDBusVariant> reply = *w;
                w->deleteLater();
                if (generation != m_watcherGeneration) {
                    return;
                }
                // A watcher that cannot say counts as one with a host, as it always did.
                setRegistered(reply.isError() || reply.value().variant().toBool());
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
    m_image = image;
    m_imageVersion = imageVersion;
    m_alpha = level;
    renderIcon();
}

void StatusNotifierItem::renderIcon() {
    m_pixmaps.clear();
    for (int side : kIconSides) {
        m_pixmaps.append(
            networkOrderPixmap(renderStatusIcon(m_image, side, markColour(), m_alpha)));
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
