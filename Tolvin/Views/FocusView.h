#pragma once

#include "SessionStatus.h"
#include "Tolvin/Views/Shared/FocusTab.h"
#include "Tolvin/Views/Theme/Spring.h"

#include <QPointer>
#include <QWidget>

namespace tolvin {

class ActiveSessionView;
class CategoryStore;
class FocusManager;
class HeaderView;
class ModeSelector;
class StartSessionView;

// The whole content of the popover: a fixed header over a scene area that
// shows the running screen while a session is active, otherwise the mode
// selector over the selected tab's screen. The selected tab lives as long
// as this view.
class FocusView : public QWidget {
public:
    FocusView(FocusManager& focusManager, CategoryStore& categoryStore, QWidget* parent = nullptr);

    static constexpr int contentWidth = 400;
    static constexpr int contentHeight = 578;

    FocusTab selectedTab() const { return m_selectedTab; }
    void selectTab(FocusTab tab);
    SessionStatus status() const;

    HeaderView* header() const { return m_header; }
    ModeSelector* modeSelector() const;
    // The scene now arriving or shown (never a leaving one).
    QWidget* scene() const { return m_scene; }
    QWidget* tabContent() const { return m_tabContent; }
    ActiveSessionView* activeSessionView() const;
    StartSessionView* startSessionView() const;

    void refresh();

    static constexpr double sceneDelay = 0.12;
    static constexpr Spring sceneSpring{0.45, 0.9};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeTabsBlock();
    QWidget* makeTabContent(FocusTab tab);
    void showScene(bool active, bool animated);

    FocusManager& m_manager;
    CategoryStore& m_store;
    FocusTab m_selectedTab = FocusTab::start;
    bool m_active = false;
    HeaderView* m_header;
    QWidget* m_sceneArea;
    QPointer<QWidget> m_scene;
    QPointer<QWidget> m_tabHost;
    QPointer<QWidget> m_tabContent;
    QPointer<ModeSelector> m_selector;
};

} // namespace tolvin
