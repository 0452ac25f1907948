#pragma once

#include "ConfirmationDialog.h"
#include "Platform/LoginItems.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

class QLabel;

namespace tolvin {

class KeyButton;
class SettingsRowLabel;
class SettingsToggle;

// The "General" pane: open at login (the system's state, read again whenever
// the application becomes active), the menu-bar countdown, automatic update
// checks and "Check for Updates" while an update feed is configured, the mark
// with the version, and "Reset all settings…" behind a confirmation.
class GeneralSettingsPane : public QWidget {
public:
    explicit GeneralSettingsPane(QWidget* parent = nullptr);

    LoginItemStatus loginStatus() const { return m_loginStatus; }
    const std::optional<std::string>& loginError() const { return m_loginError; }
    bool opensAtLogin() const;
    // The login switch's detail: the failure, else the waiting text, else none.
    std::optional<QString> loginDetail() const;
    bool isConfirmingReset() const { return m_confirmation != nullptr; }
    // The version line, or nothing without a short version.
    static std::optional<QString> versionLine();

    void setOpensAtLogin(bool value);
    void readLoginStatus();
    void confirmReset();
    void reset();

    SettingsToggle* loginToggle() const { return m_login; }
    SettingsToggle* countdownToggle() const { return m_countdown; }
    SettingsToggle* updatesToggle() const { return m_updates; }
    KeyButton* openLoginItemsKey() const { return m_openLoginItems; }
    KeyButton* checkForUpdatesKey() const { return m_checkForUpdates; }
    KeyButton* resetKey() const { return m_reset; }
    SettingsRowLabel* loginLabel() const { return m_loginLabel; }
    QLabel* versionLabel() const { return m_version; }
    ConfirmationDialog* confirmation() const { return m_confirmation; }

private:
    QWidget* versionRow();
    void refresh();

    LoginItemStatus m_loginStatus = LoginItemStatus::NotRegistered;
    std::optional<std::string> m_loginError;
    QPointer<ConfirmationDialog> m_confirmation;

    SettingsToggle* m_login = nullptr;
    SettingsRowLabel* m_loginLabel = nullptr;
    KeyButton* m_openLoginItems = nullptr;
    SettingsToggle* m_countdown = nullptr;
    SettingsToggle* m_updates = nullptr;
    KeyButton* m_checkForUpdates = nullptr;
    KeyButton* m_reset = nullptr;
    QLabel* m_version = nullptr;
};

} // namespace tolvin
