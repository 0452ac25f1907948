#include "BlockedSummaryRow.h"

#include "Tolvin/Views/AppIcons/AppIconStack.h"
#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace tolvin {

BlockedSummaryRow::BlockedSummaryRow(std::vector<std::string> appNames, int websiteCount,
                                     int maxIcons, qreal iconSize, QWidget* parent)
    : QWidget(parent), m_appNames(std::move(appNames)), m_websiteCount(websiteCount),
      m_maxIcons(std::max(0, maxIcons)), m_iconSize(iconSize),
      m_icons(new AppIconStack({}, iconSize, this)),
      m_sites(ScreenText::label({}, Instrument::font(11, QFont::Normal),
                                Instrument::Palette::labelTertiary(), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_icons, 0, Qt::AlignVCenter);
    row->addWidget(m_sites, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

void BlockedSummaryRow::setContent(std::vector<std::string> appNames, int websiteCount) {
    m_appNames = std::move(appNames);
    m_websiteCount = websiteCount;
    rebuild();
}

std::vector<std::string> BlockedSummaryRow::visibleApps(const std::vector<std::string>& appNames,
                                                        int maxIcons) {
    std::vector<std::string> shown;
    for (const std::string& name : appNames) {
        if (int(shown.size()) >= maxIcons) {
            break;
        }
        if (AppIconView::appExists(name)) {
            shown.push_back(name);
        }
    }
    return shown;
}

std::optional<QString> BlockedSummaryRow::sitesText(int websiteCount, bool hasIcons) {
    if (websiteCount <= 0) {
        return std::nullopt;
    }
    QString text = QString::number(websiteCount) + QStringLiteral(" site");
    if (websiteCount != 1) {
        text += QLatin1Char('s');
    }
    return hasIcons ? QStringLiteral("and ") + text : text;
}

std::optional<QString> BlockedSummaryRow::sitesText(bool hasIcons) const {
    return sitesText(m_websiteCount, hasIcons);
}

QString BlockedSummaryRow::shownSitesText() const {
    return m_sites->isHidden() ? QString() : m_sites->text();
}

bool BlockedSummaryRow::isEmpty() const {
    return m_shown.empty() && !sitesText(false);
}

void BlockedSummaryRow::rebuild() {
    m_shown = visibleApps(m_appNames, m_maxIcons);
    const bool hasIcons = !m_shown.empty();
    m_icons->setAppNames(m_shown);
    m_icons->setVisible(hasIcons);
    const std::optional<QString> sites = sitesText(hasIcons);
    m_sites->setText(sites.value_or(QString()));
    m_sites->setHidden(!sites);
    m_sites->setContentsMargins(hasIcons ? 9 : 0, 0, 0, 0);
    setFixedHeight(hasIcons ? int(std::ceil(m_iconSize)) : m_sites->sizeHint().height());
    setHidden(isEmpty());
}

} // namespace tolvin
