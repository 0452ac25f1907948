#pragma once

#include "Tolvin/Models/FocusSession.h"

#include <QPointer>
#include <QWidget>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QGridLayout;
class QScrollArea;

namespace tolvin {

class AppIconStack;
class AppPickerSheet;
class CategoryButton;
class CategoryStore;
class DurationButton;
class FocusManager;
class GoalField;
class KeyButton;

// The start tab's form: a goal, one of six durations, any block categories
// and single applications from the app picker; its start key hands a new
// session to the manager. Nothing of it is stored.
class StartSessionView : public QWidget {
public:
    StartSessionView(FocusManager& focusManager, CategoryStore& categoryStore,
                     QWidget* parent = nullptr);
    ~StartSessionView() override;

    struct Duration {
        QString title;
        double seconds;
    };
    static const std::vector<Duration>& durations();
    static constexpr int maxAppIcons = 6;

    void startSession();
    void toggleCategory(const std::string& id);
    void chooseDuration(double seconds);
    void setCustomApps(std::set<std::string> apps);
    void showAppPicker();

    double selectedDuration() const { return m_selectedDuration; }
    const std::set<std::string>& selectedCategories() const { return m_selectedCategories; }
    const std::set<std::string>& customApps() const { return m_customApps; }
    int missingGoalNudges() const { return m_missingGoalNudges; }
    GoalField* goalField() const { return m_goal; }
    const std::vector<DurationButton*>& durationButtons() const { return m_durationButtons; }
    const std::vector<CategoryButton*>& categoryButtons() const { return m_categoryButtons; }
    KeyButton* customAppsKey() const { return m_appsKey; }
    AppIconStack* appIconStack() const { return m_iconStack; }
    KeyButton* startKey() const { return m_startKey; }
    AppPickerSheet* appPicker() const;
    // The custom-apps key's texts.
    QString moreAppsText() const;
    static QString customAppsAccessibilityLabel(const std::set<std::string>& apps);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildCategories();
    void refreshAppsKey();
    void placeFade();

    FocusManager& m_manager;
    CategoryStore& m_store;
    double m_selectedDuration = 1500;
    std::set<std::string> m_selectedCategories;
    std::set<std::string> m_customApps;
    int m_missingGoalNudges = 0;

    QScrollArea* m_scroll;
    GoalField* m_goal;
    QGridLayout* m_categoryGrid;
    std::vector<DurationButton*> m_durationButtons;
    std::vector<CategoryButton*> m_categoryButtons;
    KeyButton* m_appsKey;
    AppIconStack* m_iconStack;
    QWidget* m_keyArea;
    KeyButton* m_startKey;
    QWidget* m_fade;
    QPointer<AppPickerSheet> m_picker;
};

} // namespace tolvin
