#include "QtApplication.h"

#include "AboutBox.h"
#include "Platform/AppInfo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace tolvin {

namespace {
constexpr const char* kPassiveProperty = "tolvinPassiveWindow";
}

QtApplication::QtApplication(AppInfo& appInfo, QObject* parent)
    : QObject(parent), m_appInfo(appInfo) {
    qApp->installEventFilter(this);
}

QtApplication::~QtApplication() {
    if (qApp) {
        qApp->removeEventFilter(this);
    }
    delete m_menu;
    delete m_about;
}

void QtApplication::markPassive(QWidget* window) {
    window->setProperty(kPassiveProperty, true);
}

QWidget* QtApplication::windowToRaise() const {
    if (m_lastShown && m_lastShown->isVisible()) {
        return m_lastShown;
    }
    for (auto* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->property(kPassiveProperty).toBool() &&
            !w->testAttribute(Qt::WA_X11NetWmWindowTypeDock) && w->windowType() != Qt::Popup) {
            return w;
        }
    }
    return nullptr;
}

bool QtApplication::hasVisibleWindows() const {
    return windowToRaise() != nullptr;
}

void QtApplication::activate(bool) {
    if (auto* w = windowToRaise()) {
        w->raise();
        w->activateWindow();
    }
}

void QtApplication::setCommandsAfterAppInfo(std::vector<MenuItem> items) {
    m_commands = std::move(items);
    m_menuChanged.notify();
}

void QtApplication::setSettingsScene(std::function<void()> openSettings) {
    m_openSettings = std::move(openSettings);
    m_menuChanged.notify();
}

std::vector<MenuItem> QtApplication::applicationMenu() const {
    // The items act on the application, which outlives every menu made from them.
    auto* self = const_cast<QtApplication*>(this);
    std::vector<MenuItem> menu;
    menu.push_back({"About Tolvin", true, false, [self] { self->showAbout(); }});
    menu.insert(menu.end(), m_commands.begin(), m_commands.end());
    menu.push_back({"", true, true, {}});
    if (m_openSettings) {
        menu.push_back({"Settings…", true, false, m_openSettings});
        menu.push_back({"", true, true, {}});
    }
    menu.push_back({"Quit Tolvin", true, false, [self] { self->terminate(); }});
    return menu;
}

Subscription QtApplication::observeMenu(std::function<void()> handler) {
    return m_menuChanged.subscribe(std::move(handler));
}

void QtApplication::terminate() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtApplication::finishLaunching() {
    if (m_delegate) {
        m_delegate->applicationDidFinishLaunching();
    }
}

void QtApplication::reopen() {
    if (m_delegate) {
        m_delegate->applicationShouldHandleReopen(hasVisibleWindows());
    }
}

void QtApplication::popUpMenu(QPoint at) {
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setAttribute(Qt::WA_TranslucentBackground, false);
    }
    m_menu->clear();
    for (const auto& item : applicationMenu()) {
        if (item.separator) {
            m_menu->addSeparator();
            continue;
        }
        auto* action = m_menu->addAction(QString::fromStdString(item.title));
        action->setEnabled(item.enabled);
        if (item.action) {
            auto run = item.action;
            connect(action, &QAction::triggered, this, [run] { run(); });
        }
    }
    m_menu->popup(at);
}

void QtApplication::showAbout() {
    if (!m_about) {
        const auto version = m_appInfo.infoValue(kShortVersionInfoKey).value_or("");
        auto* box = new AboutBox(QString::fromStdString(version));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        m_about = box;
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

QWidget* QtApplication::aboutBox() const {
    return m_about;
}

bool QtApplication::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && w->windowType() != Qt::Popup &&
            !w->property(kPassiveProperty).toBool() &&
            !w->testAttribute(Qt::WA_X11NetWmWindowTypeDock) &&
            !w->testAttribute(Qt::WA_ShowWithoutActivating)) {
            m_lastShown = w;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier && qobject_cast<QWidget*>(watched) &&
            !key->isAutoRepeat()) {
            if (key->key() == Qt::Key_Comma && m_openSettings) {
                m_openSettings();
                return true;
            }
            if (key->key() == Qt::Key_Q) {
                terminate();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tolvin
