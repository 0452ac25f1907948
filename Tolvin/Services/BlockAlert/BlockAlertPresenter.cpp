#include "BlockAlertPresenter.h"

#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPanel.h"
#include "Tolvin/Services/BlockAlert/BlockAlertView.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace tolvin {

BlockAlertPresenter& BlockAlertPresenter::shared() {
    static auto* presenter = new BlockAlertPresenter;
    return *presenter;
}

BlockAlertPresenter::BlockAlertPresenter() {
    // Any display change moves an open alert back to the middle of its screen.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        observeScreen(screen);
        recenter();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) {
        // Qt tells before the screen leaves the list.
        QMetaObject::invokeMethod(
            this, [this] { recenter(); }, Qt::QueuedConnection);
    });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { recenter(); });
    for (auto* screen : QGuiApplication::screens()) {
        observeScreen(screen);
    }
}

BlockAlertPanel* BlockAlertPresenter::panel() const {
    return m_panel;
}

QScreen* BlockAlertPresenter::screen() const {
    return m_screen;
}

void BlockAlertPresenter::observeScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { recenter(); });
}

QString BlockAlertPresenter::title(const std::string& name) {
    return QStringLiteral("You're tolvin, ") + QString::fromStdString(name) +
           QStringLiteral(" is blocked");
}

QString BlockAlertPresenter::message(BlockTarget type) {
    return QStringLiteral("This ") +
           (type == BlockTarget::App ? QStringLiteral("app") : QStringLiteral("site")) +
           QStringLiteral(" will remain blocked until your focus session ends.");
}

void BlockAlertPresenter::presentBlocked(const std::string& name, BlockTarget type) {
    if (m_panel) {
        return;
    }
    QPointer<BlockAlertPresenter> weak(this);
    auto* panel = new BlockAlertPanel;
    auto* view = new BlockAlertView(title(name), message(type), [weak] {
        if (weak) {
            weak->dismiss();
        }
    });
    panel->onCancel = [weak] {
        if (weak) {
            weak->dismiss();
        }
    };
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    panel->setFixedSize(view->sizeThatFits());

    m_panel = panel;
    m_screen = screenUnderCursor();
    m_screenStored = m_screen != nullptr;
    recenter();
    // In front before the application comes forward, so that the activation
    // raises the alert rather than another of Tolvin's windows (the settings).
    panel->showInFront();
    if (auto* application = Platform::current().application) {
        application->activate(true);
    }
    panel->takeKeyboard();
    InterfaceSound::play(InterfaceSound::Sound::blocked, false);
}

void BlockAlertPresenter::dismiss() {
    if (!m_panel) {
        return;
    }
    m_panel->hide();
    m_panel->deleteLater();
    m_panel = nullptr;
}

QScreen* BlockAlertPresenter::screenUnderCursor() {
    const QPoint pointer = QCursor::pos();
    for (auto* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(pointer)) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

QPoint BlockAlertPresenter::centredOrigin(const QRect& frame, QSize size) {
    const double midX = frame.x() + frame.width() / 2.0;
    const double midY = frame.y() + frame.height() / 2.0;
    return {static_cast<int>(std::round(midX - size.width() * 0.5)),
            static_cast<int>(std::round(midY - size.height() * 0.5))};
}

void BlockAlertPresenter::recenter() {
    if (!m_panel || !m_screenStored) {
        return;
    }
    if (!m_screen || !QGuiApplication::screens().contains(m_screen.data())) {
        m_screen = screenUnderCursor();
        if (!m_screen) {
            return;
        }
    }
    m_panel->move(centredOrigin(m_screen->geometry(), m_panel->size()));
}

} // namespace tolvin
