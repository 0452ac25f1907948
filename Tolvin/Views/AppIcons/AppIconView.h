#pragma once

#include "AppIconPixmap.h"

#include <QIcon>
#include <QWidget>
#include <string>
#include <vector>

namespace tolvin {

// The icon of one application named by its display name, fitted into the
// widget, or a blue placeholder when none is found. The lookup runs when the
// view comes on screen.
class AppIconView : public QWidget {
public:
    explicit AppIconView(const std::string& appName, QWidget* parent = nullptr);

    const std::string& appName() const { return m_appName; }
    // The icon found by the last lookup (null before it, or when none was found).
    const QIcon& appIcon() const { return m_icon.icon(); }
    bool hasLookedUp() const { return m_lookedUp; }

    // "/Applications", "/System/Applications" and "<home>/Applications".
    static const std::vector<std::string>& applicationDirs();
    // The first folder that holds "<name>.app" gives the icon; else the first
    // running application of that name (its icon, or none).
    static QIcon findAppIcon(const std::string& name);
    // Installed in one of the folders, or running.
    static bool appExists(const std::string& name);
    // Forgets the folders (tests that change the home folder).
    static void resetForTesting();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::string m_appName;
    AppIconPixmap m_icon;
    bool m_lookedUp = false;
};

} // namespace tolvin
