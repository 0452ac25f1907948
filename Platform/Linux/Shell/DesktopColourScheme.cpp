#include "DesktopColourScheme.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace tolvin {

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColourScheme = "color-scheme";

// Read answers v, which older portals wrap in a second v.
QVariant unwrapped(QVariant value) {
    for (int i = 0; i < 3; ++i) {
        if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            if (argument.currentType() != QDBusArgument::VariantType) {
                break;
            }
            value = qdbus_cast<QDBusVariant>(argument).variant();
        }
    }
    return value;
}

bool namesDark(const QString& theme) {
    return theme.contains(QLatin1String("dark"), Qt::CaseInsensitive);
}

} // namespace

DesktopColourScheme::DesktopColourScheme(QDBusConnection bus, QString gtkSettingsFile,
                                         QObject* parent)
    : QObject(parent), m_bus(std::move(bus)),
      m_fromTheme(fromGtkTheme(qEnvironmentVariable("GTK_THEME"), gtkSettingsFile)) {}

QString DesktopColourScheme::userGtkSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/gtk-3.0/settings.ini");
}

DesktopColourScheme::Scheme DesktopColourScheme::fromGtkTheme(const QString& gtkThemeVariable,
                                                              const QString& settingsFile) {
    if (!gtkThemeVariable.isEmpty()) {
        return namesDark(gtkThemeVariable) ? Scheme::dark : Scheme::light;
    }
    if (!settingsFile.isEmpty() && QFile::exists(settingsFile)) {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Settings"));
        const QString prefersDark =
            settings.value(QStringLiteral("gtk-application-prefer-dark-theme")).toString();
        if (prefersDark == QLatin1String("1") || prefersDark == QLatin1String("true")) {
            return Scheme::dark;
        }
        const QString theme = settings.value(QStringLiteral("gtk-theme-name")).toString();
        if (!theme.isEmpty()) {
            return namesDark(theme) ? Scheme::dark : Scheme::light;
        }
    }
    // Most desktops ship dark panels.
    return Scheme::dark;
}

void DesktopColourScheme::start() {
    if (m_started || !m_bus.isConnected()) {
        return;
    }
    m_started = true;
    m_bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                  QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    auto call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QString::fromLatin1(kSettingsInterface), QStringLiteral("Read"));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColourScheme);
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusMessage reply = w->reply();
        w->deleteLater();
        // No portal, or one without the setting: the theme decides.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            setPortalValue(reply.arguments().first());
        }
    });
}

void DesktopColourScheme::settingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value) {
    if (group == QLatin1String(kAppearance) && key == QLatin1String(kColourScheme)) {
        setPortalValue(value.variant());
    }
}

void DesktopColourScheme::setPortalValue(const QVariant& value) {
    const Scheme before = scheme();
    // 1 dark, 2 light, 0 (or anything else) no preference.
    switch (unwrapped(value).toUInt()) {
    case 1:
        m_portal = Scheme::dark;
        break;
    case 2:
        m_portal = Scheme::light;
        break;
    default:
        m_portal.reset();
        break;
    }
    if (scheme() != before) {
        Q_EMIT changed();
    }
}

} // namespace tolvin
