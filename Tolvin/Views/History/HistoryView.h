#pragma once

#include "ClearHistoryAlert.h"
#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"
#include "Tolvin/Views/Shared/SwipeAction.h"
#include "Tolvin/Views/Theme/Animation.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

namespace tolvin {

class CardList;
class FocusManager;
class SwipeActionsContainer;
class SwipeOpenID;

// The popover's history tab: the ten newest finished sessions, newest
// first, each a card whose row starts it again, saves it as a preset or
// deletes it; pulling the list down past its threshold and letting go offers
// to clear the whole history. It keeps no model state of its own.
class HistoryView : public QWidget {
public:
    HistoryView(FocusManager& focusManager, qreal topInset, QWidget* parent = nullptr);
    ~HistoryView() override;

    static constexpr std::size_t shownCount = 10;

    // The row keys, left to right.
    std::vector<SwipeAction> swipeActions(const FocusSession& session, bool isSaved);
    // Opens the "Focus again" sheet for a past session.
    void restart(const FocusSession& session);
    void showClearAlert();

    CardList* list() const { return m_list; }
    // The rows shown, top to bottom (not those leaving).
    std::vector<SwipeActionsContainer*> rows() const;
    SwipeOpenID* openSessionID() const { return m_openSessionID; }
    bool showingClearAlert() const { return m_alert != nullptr; }
    ClearHistoryAlert* clearAlert() const { return m_alert; }
    GoalInputSheet* restartSheet() const { return m_sheet; }
    const std::optional<FocusSession>& sessionToRestart() const { return m_sessionToRestart; }

private:
    void refresh(bool animated);
    SwipeActionsContainer* makeRow(const FocusSession& session, bool isSaved);
    void closeSheet();
    void closeAlert();

    FocusManager& m_manager;
    CardList* m_list;
    SwipeOpenID* m_openSessionID;
    // The saved state each shown row was built with.
    std::map<Uuid, bool> m_builtSaved;
    std::optional<FocusSession> m_sessionToRestart;
    // The animation of the change this view just asked the manager for.
    std::optional<Animation> m_editAnimation;
    QPointer<GoalInputSheet> m_sheet;
    QPointer<ClearHistoryAlert> m_alert;
};

} // namespace tolvin
