#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace tolvin {

class AppIconStack;

// What a session, preset or category blocks at a glance: the icons of its
// installed applications (at most maxIcons) and then its number of websites.
// Draws nothing, and takes no space, when there is neither.
class BlockedSummaryRow : public QWidget {
public:
    BlockedSummaryRow(std::vector<std::string> appNames, int websiteCount, int maxIcons,
                      qreal iconSize, QWidget* parent = nullptr);

    void setContent(std::vector<std::string> appNames, int websiteCount);

    // The names with an installed or running application, in the given
    // order, up to `maxIcons`; others are skipped and do not count.
    static std::vector<std::string> visibleApps(const std::vector<std::string>& appNames,
                                                int maxIcons);
    // "2 sites", "and 1 site" after icons, none without websites.
    static std::optional<QString> sitesText(int websiteCount, bool hasIcons);
    std::optional<QString> sitesText(bool hasIcons) const;

    const std::vector<std::string>& shownApps() const { return m_shown; }
    // The websites text shown, or empty.
    QString shownSitesText() const;
    bool isEmpty() const;
    AppIconStack* iconStack() const { return m_icons; }

private:
    void rebuild();

    std::vector<std::string> m_appNames;
    int m_websiteCount;
    int m_maxIcons;
    qreal m_iconSize;
    std::vector<std::string> m_shown;
    AppIconStack* m_icons;
    QLabel* m_sites;
};

} // namespace tolvin
