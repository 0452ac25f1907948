#include "FocusView.h"

#include "ActiveSession/ActiveSessionView.h"
#include "HeaderView.h"
#include "SceneTransition.h"
#include "StartSession/StartSessionView.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/Shared/EmptyStateView.h"
#include "Tolvin/Views/Shared/ModeSelector.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tolvin {

namespace {

// Stacks its children over each other, each filling it; clips them to it.
class Overlay : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ChildAdded || e->type() == QEvent::Resize ||
            e->type() == QEvent::LayoutRequest) {
            for (QObject* child : children()) {
                if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
                    w->setGeometry(rect());
                }
            }
        }
        return QWidget::event(e);
    }
};

} // namespace

FocusView::FocusView(FocusManager& focusManager, CategoryStore& categoryStore, QWidget* parent)
    : QWidget(parent), m_manager(focusManager), m_store(categoryStore),
      m_header(new HeaderView(SessionStatuses::of(focusManager), this)),
      m_sceneArea(new Overlay(this)) {
    setFixedSize(contentWidth, contentHeight);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(m_header);
    stack->addWidget(m_sceneArea, 1);
    m_active = SessionStatuses::activeSession(m_manager).has_value();
    showScene(m_active, false);
    observe(m_manager, this, [this] { refresh(); });
}

ModeSelector* FocusView::modeSelector() const {
    return m_selector;
}

SessionStatus FocusView::status() const {
    return SessionStatuses::of(m_manager);
}

ActiveSessionView* FocusView::activeSessionView() const {
    return dynamic_cast<ActiveSessionView*>(m_scene.data());
}

StartSessionView* FocusView::startSessionView() const {
    return dynamic_cast<StartSessionView*>(m_tabContent.data());
}

void FocusView::refresh() {
    m_header->setStatus(status());
    const bool active = SessionStatuses::activeSession(m_manager).has_value();
    if (active != m_active) {
        m_active = active;
        showScene(active, true);
    }
}

void FocusView::showScene(bool active, bool animated) {
    if (m_scene) {
        if (animated) {
            SceneTransition::remove(m_scene, Animation::easeIn(sceneDelay));
        } else {
            delete m_scene.data();
        }
    }
    QWidget* scene =
        active ? static_cast<QWidget*>(new ActiveSessionView(m_manager)) : makeTabsBlock();
    scene->setParent(m_sceneArea);
    scene->setGeometry(m_sceneArea->rect());
    if (animated) {
        SceneTransition::insert(scene, 8, Animation::springing(sceneSpring).delayed(sceneDelay));
    }
    scene->show();
    // The arriving scene lies over the leaving one.
    scene->raise();
    m_scene = scene;
}

QWidget* FocusView::makeTabsBlock() {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* selectorRow = new QVBoxLayout;
    selectorRow->setContentsMargins(20, 16, 20, 0);
    m_selector = new ModeSelector(m_selectedTab, block);
    selectorRow->addWidget(m_selector);
    layout->addLayout(selectorRow);
    auto* host = new Overlay(block);
    layout->addWidget(host, 1);
    m_tabHost = host;
    QWidget* content = makeTabContent(m_selectedTab);
    content->setParent(host);
    content->show();
    m_tabContent = content;
    connect(m_selector, &ModeSelector::selectionChanged, this,
            [this](FocusTab tab) { selectTab(tab); });
    return block;
}

namespace {

// A list screen with nothing in it yet: the empty state at the top.
QWidget* emptyScreen(const QString& icon, const QString& title, const QString& message) {
    auto* screen = new QWidget;
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EmptyStateView(icon, title, message, screen));
    layout->addStretch(1);
    return screen;
}

} // namespace

QWidget* FocusView::makeTabContent(FocusTab tab) {
    switch (tab) {
    case FocusTab::start:
        return new StartSessionView(m_manager, m_store);
    case FocusTab::presets:
        return emptyScreen(
            QStringLiteral("bookmark.slash"), QStringLiteral("No presets yet"),
            QStringLiteral("Save any past focus session as a preset from the History tab."));
    case FocusTab::history:
        return emptyScreen(
            QStringLiteral("clock"), QStringLiteral("No sessions yet"),
            QStringLiteral("Start your first focus session to see your history here."));
    }
    return new QWidget;
}

void FocusView::selectTab(FocusTab tab) {
    if (tab == m_selectedTab) {
        return;
    }
    m_selectedTab = tab;
    if (m_selector && m_selector->selection() != tab) {
        m_selector->setSelection(tab);
    }
    if (!m_tabHost) {
        return;
    }
    const Animation fade = Animation::easeOut(0.15);
    if (m_tabContent) {
        SceneTransition::remove(m_tabContent, fade);
    }
    QWidget* content = makeTabContent(tab);
    content->setParent(m_tabHost);
    content->setGeometry(m_tabHost->rect());
    SceneTransition::insert(content, 0, fade);
    content->show();
    content->raise();
    m_tabContent = content;
}

void FocusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Instrument::Palette::panel());
}

} // namespace tolvin
