#include "GeneralSettingsPane.h"

#include "ConfirmationDialog.h"
#include "Platform/AppInfo.h"
#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "SettingsControls.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/LoginItem.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tolvin {

namespace {

KeyButton* link(const QString& text, const QColor& colour, QWidget* parent) {
    auto* key = new KeyButton(text, NudgeLinkStyle{colour, 11}, parent);
    key->setAccessibleName(text);
    key->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return key;
}

LoginItems* loginItems() {
    return Platform::current().loginItems;
}

// The mark with the name and version: one element for assistive technology.
class VersionRow : public QWidget {
public:
    using QWidget::QWidget;
};

class VersionRowAccessible : public QAccessibleWidget {
public:
    explicit VersionRowAccessible(VersionRow* row)
        : QAccessibleWidget(row, QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* versionRowAccessibleFactory(const QString&, QObject* object) {
    if (auto* row = dynamic_cast<VersionRow*>(object)) {
        return new VersionRowAccessible(row);
    }
    return nullptr;
}

} // namespace

GeneralSettingsPane::GeneralSettingsPane(QWidget* parent) : QWidget(parent) {
    Defaults& defaults = *Platform::current().defaults;
    Updater& updater = Updater::shared();
    if (LoginItems* items = loginItems()) {
        m_loginStatus = items->status();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(new SettingsPaneTitle(QStringLiteral("General"), this));

    auto* loginRow = new QWidget;
    auto* loginColumn = new QVBoxLayout(loginRow);
    loginColumn->setContentsMargins(0, 0, 0, 0);
    loginColumn->setSpacing(8);
    m_loginLabel = new SettingsRowLabel(QStringLiteral("Open at login"), loginDetail());
    m_login = new SettingsToggle(
        m_loginLabel,
        {[this] { return opensAtLogin(); }, [this](bool value) { setOpensAtLogin(value); }},
        QStringLiteral("Open at login"), loginRow);
    loginColumn->addWidget(m_login);
    m_openLoginItems =
        link(QStringLiteral("Open Login Items"), Instrument::Palette::amber(), loginRow);
    connect(m_openLoginItems, &QAbstractButton::clicked, this, [] {
        if (LoginItems* items = loginItems()) {
            items->openLoginItemsSettings();
        }
    });
    loginColumn->addWidget(m_openLoginItems, 0, Qt::AlignLeft);

    m_countdown = new SettingsToggle(
        new SettingsRowLabel(QStringLiteral("Countdown in the menu bar"),
                             QStringLiteral("Off shows just the icon while you focus.")),
        defaultsBool(defaults, AppSettings::kShowsMenuBarCountdown),
        QStringLiteral("Countdown in the menu bar"));
    std::vector<QWidget*> rows{loginRow, m_countdown};
    if (updater.controller()) {
        m_updates = new SettingsToggle(
            new SettingsRowLabel(
                QStringLiteral("Check for updates automatically"),
                QStringLiteral("Tolvin looks once a day and asks before installing.")),
            {[] { return Updater::shared().automaticallyChecksForUpdates(); },
             [](bool value) { Updater::shared().setAutomaticallyChecksForUpdates(value); }},
            QStringLiteral("Check for updates automatically"));
        rows.push_back(m_updates);
    }
    column->addWidget(new SettingsGroup(std::nullopt, rows, this));

    // The divider with 4 points more above it.
    auto* divider = new QVBoxLayout;
    divider->setContentsMargins(0, 4, 0, 0);
    divider->addWidget(new SettingsDivider(this));
    column->addLayout(divider);

    auto* about = new QVBoxLayout;
    about->setSpacing(18);
    auto* versionLine = new QHBoxLayout;
    versionLine->addWidget(versionRow());
    versionLine->addStretch(1);
    if (updater.controller()) {
        m_checkForUpdates =
            link(QStringLiteral("Check for Updates"), Instrument::Palette::amber(), this);
        connect(m_checkForUpdates, &QAbstractButton::clicked, this, [] {
            if (UpdateController* controller = Updater::shared().controller()) {
                controller->checkForUpdates();
            }
        });
        versionLine->addWidget(m_checkForUpdates, 0, Qt::AlignVCenter);
    }
    about->addLayout(versionLine);
    m_reset = link(QStringLiteral("Reset all settings\u2026"), Instrument::Palette::stop(), this);
    connect(m_reset, &QAbstractButton::clicked, this, [this] { confirmReset(); });
    about->addWidget(m_reset, 0, Qt::AlignLeft);
    column->addLayout(about);

    observe(defaults, AppSettings::kShowsMenuBarCountdown, this, [this] { refresh(); });
    observe(updater, this, [this] { refresh(); });
    // The user may have changed the login item elsewhere meanwhile.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    readLoginStatus();
                }
            });
    refresh();
}

QWidget* GeneralSettingsPane::versionRow() {
    static const bool installed = [] {
        QAccessible::installFactory(&versionRowAccessibleFactory);
        return true;
    }();
    (void)installed;
    const auto version = versionLine();
    auto* row = new VersionRow(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* mark = new CastleMark(Instrument::Palette::amber(), row);
    mark->setFixedSize(32, 32);
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(settingsText(QStringLiteral("Tolvin"), 13, QFont::Medium, 0.26,
                                  Instrument::Palette::label(), row));
    if (version) {
        m_version =
            settingsText(*version, 11, QFont::Normal, 0, Instrument::Palette::labelTertiary(), row);
        names->addWidget(m_version);
    }
    layout->addLayout(names);
    row->setAccessibleName(version ? QStringLiteral("Tolvin, ") + *version
                                   : QStringLiteral("Tolvin"));
    return row;
}

std::optional<QString> GeneralSettingsPane::versionLine() {
    const AppInfo* info = Platform::current().appInfo;
    if (!info) {
        return std::nullopt;
    }
    const auto version = info->infoValue(kShortVersionInfoKey);
    if (!version) {
        return std::nullopt;
    }
    return QStringLiteral("Version ") + QString::fromStdString(*version);
}

bool GeneralSettingsPane::opensAtLogin() const {
    return m_loginStatus == LoginItemStatus::Enabled ||
           m_loginStatus == LoginItemStatus::RequiresApproval;
}

std::optional<QString> GeneralSettingsPane::loginDetail() const {
    if (m_loginError) {
        return QStringLiteral("Couldn't change this: ") + QString::fromStdString(*m_loginError);
    }
    if (m_loginStatus == LoginItemStatus::RequiresApproval) {
        return QStringLiteral("Waiting for you to allow Tolvin in System Settings.");
    }
    return std::nullopt;
}

void GeneralSettingsPane::setOpensAtLogin(bool value) {
    try {
        LoginItem::setEnabled(value);
        m_loginError.reset();
    } catch (const LoginItemError& error) {
        m_loginError = error.what();
    }
    readLoginStatus();
}

void GeneralSettingsPane::readLoginStatus() {
    if (LoginItems* items = loginItems()) {
        m_loginStatus = items->status();
    }
    refresh();
}

void GeneralSettingsPane::confirmReset() {
    if (m_confirmation) {
        return;
    }
    m_confirmation = ConfirmationDialog::present(
        this, QStringLiteral("Reset all settings?"),
        QStringLiteral("Every setting goes back to how Tolvin started. Built-in categories get "
                       "their apps and sites back, and categories you made are deleted. Your "
                       "presets and history stay."),
        QStringLiteral("Reset Settings"), [this] { reset(); },
        [this] { m_confirmation = nullptr; });
}

void GeneralSettingsPane::reset() {
    AppSettings::resetAll();
    m_loginError.reset();
    readLoginStatus();
}

void GeneralSettingsPane::refresh() {
    m_loginLabel->setDetail(loginDetail());
    m_openLoginItems->setVisible(m_loginStatus == LoginItemStatus::RequiresApproval);
    m_login->refresh();
    m_countdown->refresh();
    if (m_updates) {
        m_updates->refresh();
    }
    if (m_checkForUpdates) {
        m_checkForUpdates->setEnabled(Updater::shared().canCheckForUpdates());
    }
}

} // namespace tolvin
