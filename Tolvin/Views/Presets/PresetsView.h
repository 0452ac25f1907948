#pragma once

#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

namespace tolvin {

class CardList;
class CategoryStore;
class FocusManager;
class SwipeActionsContainer;
class SwipeOpenID;

// The popover's presets tab: the saved presets in stored order, each a card
// whose "Start" key asks for a goal and starts a session from the preset
// with its categories as the store has them then; a swipe deletes one.
class PresetsView : public QWidget {
public:
    PresetsView(FocusManager& focusManager, CategoryStore& categoryStore,
                QWidget* parent = nullptr);
    ~PresetsView() override;

    // Opens the start sheet titled with the preset's name.
    void select(const FocusPreset& preset);

    CardList* list() const { return m_list; }
    std::vector<SwipeActionsContainer*> rows() const;
    SwipeOpenID* openPresetID() const { return m_openPresetID; }
    GoalInputSheet* startSheet() const { return m_sheet; }
    const std::optional<FocusPreset>& selectedPreset() const { return m_selectedPreset; }

private:
    void refresh(bool animated);
    SwipeActionsContainer* makeRow(const FocusPreset& preset);
    void closeSheet();

    FocusManager& m_manager;
    CategoryStore& m_store;
    CardList* m_list;
    SwipeOpenID* m_openPresetID;
    std::optional<FocusPreset> m_selectedPreset;
    QPointer<GoalInputSheet> m_sheet;
};

} // namespace tolvin
