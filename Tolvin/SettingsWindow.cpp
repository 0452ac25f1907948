#include "SettingsWindow.h"

#include "Tolvin/Services/InterfaceSound.h"
#include "Tolvin/Views/Settings/SettingsView.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace tolvin {

SettingsWindow::SettingsWindow(FocusManager* focusManager, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_focusManager(focusManager) {
    setWindowTitle(QStringLiteral("Settings"));
    setObjectName(QStringLiteral("TolvinSettings"));
    setFixedSize(SettingsView::windowSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Instrument::Palette::panel());
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

SettingsWindow::~SettingsWindow() {
    if (m_holding) {
        m_holding = false;
        InterfaceSound::releaseEngine();
    }
}

void SettingsWindow::present() {
    if (!m_view) {
        m_view = new SettingsView(m_focusManager, this);
        layout()->addWidget(m_view);
    }
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void SettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateHold();
}

void SettingsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateHold();
}

void SettingsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        updateHold();
    }
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    // The view goes with the window's closing: an open category page is left
    // (and an abandoned blank category discarded) as the pane goes.
    if (m_view) {
        SettingsView* view = m_view;
        m_view = nullptr;
        view->hide();
        view->deleteLater();
    }
}

void SettingsWindow::updateHold() {
    const bool onScreen = isVisible() && !isMinimized();
    if (onScreen == m_holding) {
        return;
    }
    m_holding = onScreen;
    if (onScreen) {
        InterfaceSound::holdEngine();
    } else {
        InterfaceSound::releaseEngine();
    }
}

} // namespace tolvin
