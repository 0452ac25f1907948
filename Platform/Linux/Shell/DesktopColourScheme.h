#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

class QDBusVariant;

namespace tolvin {

// Whether the desktop is dark or light, so that the mark is drawn in a tone
// that reads on its panels: the portal's appearance setting (followed while
// it changes), else the GTK theme the user chose, else dark.
class DesktopColourScheme : public QObject {
    Q_OBJECT
public:
    enum class Scheme { dark, light };

    DesktopColourScheme(QDBusConnection bus, QString gtkSettingsFile, QObject* parent = nullptr);
    // Asks the portal and follows its changes.
    void start();
    Scheme scheme() const { return m_portal.value_or(m_fromTheme); }

    // The GTK theme's side: GTK_THEME, else gtk-3.0/settings.ini of the user's
    // configuration folder (an empty path: none).
    static Scheme fromGtkTheme(const QString& gtkThemeVariable, const QString& settingsFile);
    static QString userGtkSettingsFile();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setPortalValue(const QVariant& value);

    QDBusConnection m_bus;
    Scheme m_fromTheme;
    std::optional<Scheme> m_portal;
    bool m_started = false;
};

} // namespace tolvin
