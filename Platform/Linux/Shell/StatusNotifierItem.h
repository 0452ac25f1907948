#pragma once

#include "DBusMenuExporter.h"
#include "Platform/StatusItem.h"
#include "SniPixmap.h"

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QDBusServiceWatcher;

namespace tolvin {

class DesktopColourScheme;
class Log;
class StatusNotifierItemAdaptor;

// Our item on the session bus, shown by whichever panel hosts status
// notifier items. It tells the watcher about itself whenever the watcher
// (re)appears, and announces each property only after what it shows changed.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/StatusNotifierItem";
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
    // The pulse is sent as these few opacities: each step is one icon update.
    static constexpr int kAlphaLevels = 5;

    StatusNotifierItem(QDBusConnection bus, QString id, Log* log, QObject* parent = nullptr);

    // Exports the item and its menu and looks for a watcher.
    void start();
    // Registered with a watcher that has a host to show the item.
    bool isRegistered() const { return m_registered; }

    void setIcon(const StatusImage& image, int imageVersion, double alpha);
    // The folder of our symbolic icons: hosts that load icons by name draw
    // them (recoloured to the panel's foreground where they recolour).
    void setIconThemePath(const QString& folder);
    // Empty hides the label.
    void setLabel(const QString& label);
    void setTitle(const QString& title);
    DBusMenuExporter& menu() { return m_menu; }

    // What the host asks for, with screen coordinates (0, 0 when the host gives none).
    std::function<void(QPoint)> onActivate;
    std::function<void(QPoint)> onContextMenu;

    // Read by the adaptor.
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString label() const { return m_label; }
    QString labelGuide() const { return m_guide; }
    const SniPixmapList& pixmaps() const { return m_pixmaps; }
    QString iconName() const;
    QString iconThemePath() const { return m_iconThemePath; }
    // The mark's tone: light on dark desktops, dark on light ones.
    QColor markColour() const;
    // The opacity actually sent for a wanted one, and its step (0 the dimmest).
    static double quantisedAlpha(double alpha);
    static int alphaLevel(double alpha);

Q_SIGNALS:
    void registrationChanged(bool registered);

private Q_SLOTS:
    void hostsChanged();

private:
    void requestServiceName();
    void lookForWatcher();
    void registerWithWatcher();
    // A watcher with no host shows nothing: it counts as none until one registers.
    void askForHost();
    void followHosts();
    void setRegistered(bool registered);
    void renderIcon();
    void activate(QPoint point);
    void contextMenu(QPoint point);
    friend class StatusNotifierItemAdaptor;

    QDBusConnection m_bus;
    QString m_id;
    Log* m_log;
    QString m_serviceName;
    StatusNotifierItemAdaptor* m_adaptor;
    DBusMenuExporter m_menu;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_registered = false;
    bool m_started = false;
    bool m_followingHosts = false;
    // Counts the watcher's owner changes, so late answers are told apart.
    int m_watcherGeneration = 0;

    DesktopColourScheme* m_scheme = nullptr;
    QString m_iconThemePath;
    StatusImage m_image;
    int m_imageVersion = -1;
    double m_alpha = -1;
    SniPixmapList m_pixmaps;
    QString m_title;
    QString m_label;
    QString m_guide;
};

} // namespace tolvin
