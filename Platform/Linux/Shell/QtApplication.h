#pragma once

#include "Platform/Application.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace tolvin {

class AppInfo;

// The running application on a Linux desktop. Its menu is the status item's
// context menu; Ctrl+, and Ctrl+Q work from any of its windows.
class QtApplication : public QObject, public Application {
    Q_OBJECT
public:
    explicit QtApplication(AppInfo& appInfo, QObject* parent = nullptr);
    ~QtApplication() override;

    void activate(bool ignoringOtherApps) override;
    void setActivationPolicy(ActivationPolicy policy) override { m_policy = policy; }
    ActivationPolicy activationPolicy() const override { return m_policy; }
    void setDelegate(ApplicationDelegate* delegate) override { m_delegate = delegate; }
    void setCommandsAfterAppInfo(std::vector<MenuItem> items) override;
    void setSettingsScene(std::function<void()> openSettings) override;
    std::vector<MenuItem> applicationMenu() const override;
    Subscription observeMenu(std::function<void()> handler) override;
    void terminate() override;

    // The desktop's messages.
    void finishLaunching();
    // The program was started again: the running instance's reopen.
    void reopen();

    // The application menu at a point of the screen.
    void popUpMenu(QPoint at);
    void showAbout();
    QWidget* aboutBox() const;
    AppInfo& appInfo() const { return m_appInfo; }
    // A window that shows our state but never counts as the one to raise.
    static void markPassive(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* windowToRaise() const;
    bool hasVisibleWindows() const;

    AppInfo& m_appInfo;
    ActivationPolicy m_policy = ActivationPolicy::prohibited;
    ApplicationDelegate* m_delegate = nullptr;
    std::vector<MenuItem> m_commands;
    std::function<void()> m_openSettings;
    Signal<> m_menuChanged;
    QPointer<QWidget> m_lastShown;
    QPointer<QWidget> m_about;
    QMenu* m_menu = nullptr;
};

} // namespace tolvin
