#pragma once

#include "ReportedWindows.h"

#include <QDBusConnection>

namespace tolvin {

// The workspace of a GNOME Wayland session, native and XWayland windows alike,
// through Tolvin's Shell extension: its window list at start, its signals
// (from the owner of org.gnome.Shell only) and its Hide and Show methods.
class GnomeShellWorkspace : public ReportedWindows {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.gnome.Shell";
    static constexpr const char* kObjectPath = "/org/tolvin/ShellExtension";
    static constexpr const char* kInterface = "org.tolvin.ShellExtension";

    // `marksFile`: empty for the runtime folder's.
    GnomeShellWorkspace(QDBusConnection bus, Log* log = nullptr, QString marksFile = {},
                        StartTimeReader startTime = {}, QObject* parent = nullptr);

protected:
    bool canCommand() const override { return isConnected(); }
    void requestMinimize(const QString& id) override { call("Hide", id); }
    void requestRestore(const QString& id) override { call("Show", id); }

private Q_SLOTS:
    void onWindowCreated(const QString& json);
    void onWindowChanged(const QString& json);
    void onWindowClosed(const QString& id);
    void onFocusChanged(const QString& json);

private:
    void call(const char* method, const QString& id);

    QDBusConnection m_bus;
};

} // namespace tolvin
