#include "HistoryView.h"

#include "CardList.h"
#include "ClearHistoryAlert.h"
#include "HistoryCard.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Shared/EmptyStateView.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

#include <QVBoxLayout>

namespace tolvin {

namespace {

QVariant rowID(const Uuid& id) {
    return QString::fromStdString(id.uuidString());
}

} // namespace

HistoryView::HistoryView(FocusManager& focusManager, qreal topInset, QWidget* parent)
    : QWidget(parent), m_manager(focusManager), m_list(new CardList(topInset, this)),
      m_openSessionID(new SwipeOpenID(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->pullToClear().onArmed = [] { Feedback::play(Feedback::Event::selection); };
    connect(m_list, &CardList::released, this, &HistoryView::showClearAlert);
    refresh(false);
    observe(m_manager, this, [this] { refresh(true); });
}

HistoryView::~HistoryView() {
    closeSheet();
    closeAlert();
}

std::vector<SwipeAction> HistoryView::swipeActions(const FocusSession& session, bool isSaved) {
    QPointer<HistoryView> self(this);
    return {
        {QStringLiteral("Start"), QStringLiteral("play"), Instrument::Palette::amber(), true, false,
         [self, session] {
             if (self) {
                 self->restart(session);
             }
         }},
        {isSaved ? QStringLiteral("Saved") : QStringLiteral("Save"), QStringLiteral("bookmark"),
         Instrument::Palette::extend(), !isSaved, false,
         [self, session] {
             if (self) {
                 self->m_editAnimation = Animation::springing({0.35, 0.6});
                 self->m_manager.savePreset(session);
             }
         }},
        {QStringLiteral("Delete"), QStringLiteral("trash"), Instrument::Palette::stop(), true, true,
         [self, session] {
             if (self) {
                 self->m_editAnimation = Animation::springing(Instrument::Motion::listEdit);
                 self->m_manager.deleteSession(session);
             }
         }},
    };
}

SwipeActionsContainer* HistoryView::makeRow(const FocusSession& session, bool isSaved) {
    auto* row = new SwipeActionsContainer(rowID(session.id), m_openSessionID,
                                          swipeActions(session, isSaved), 62, 12, false,
                                          new HistoryCard(session));
    row->setAccessibleName(ScreenText::qt(session.goal));
    return row;
}

void HistoryView::refresh(bool animated) {
    const std::vector<FocusSession>& history = m_manager.sessionHistory();
    const std::size_t first = history.size() > shownCount ? history.size() - shownCount : 0;
    std::vector<CardList::Row> rows;
    std::map<Uuid, bool> built;
    for (std::size_t i = history.size(); i-- > first;) {
        const FocusSession& session = history[i];
        const bool saved = m_manager.isSessionSaved(session);
        QWidget* widget = m_list->row(rowID(session.id));
        const auto was = m_builtSaved.find(session.id);
        if (!widget || was == m_builtSaved.end() || was->second != saved) {
            widget = makeRow(session, saved);
        }
        built[session.id] = saved;
        rows.push_back({rowID(session.id), widget});
    }
    m_builtSaved = std::move(built);
    if (history.empty() && !m_list->placeholder()) {
        m_list->setPlaceholder(new EmptyStateView(
            QStringLiteral("clock"), QStringLiteral("No sessions yet"),
            QStringLiteral("Start your first focus session to see your history here.")));
    }
    // A change made here moves the rows on its own animation; others on
    // the list-edit spring.
    const Animation animation =
        animated ? m_editAnimation.value_or(Animation::springing(Instrument::Motion::listEdit))
                 : Animation::timed(Easing::Curve::linear, 0);
    m_editAnimation.reset();
    m_list->setRows(rows, animation);
    m_list->setPullToClearEnabled(!history.empty());
}

std::vector<SwipeActionsContainer*> HistoryView::rows() const {
    std::vector<SwipeActionsContainer*> out;
    for (QWidget* w : m_list->rows()) {
        out.push_back(static_cast<SwipeActionsContainer*>(w));
    }
    return out;
}

void HistoryView::restart(const FocusSession& session) {
    closeSheet();
    m_sessionToRestart = session;
    m_sheet = GoalInputSheet::present(this, QStringLiteral("Focus again"), session.duration,
                                      ScreenText::qt(session.goal));
    connect(m_sheet, &GoalInputSheet::started, this, [this](const QString& goal) {
        const std::optional<FocusSession> past = m_sessionToRestart;
        closeSheet();
        if (past) {
            m_manager.startSession(past->restarted(goal.toStdString()));
        }
    });
    connect(m_sheet, &GoalInputSheet::cancelled, this, &HistoryView::closeSheet);
    connect(m_sheet, &QObject::destroyed, this, [this] { m_sessionToRestart.reset(); });
}

void HistoryView::closeSheet() {
    m_sessionToRestart.reset();
    if (m_sheet) {
        GoalInputSheet* sheet = m_sheet;
        m_sheet = nullptr;
        sheet->disconnect(this);
        sheet->dismiss();
    }
}

void HistoryView::showClearAlert() {
    if (m_alert) {
        return;
    }
    m_alert = ClearHistoryAlert::present(this);
    connect(m_alert, &ClearHistoryAlert::cancelled, this, &HistoryView::closeAlert);
    connect(m_alert, &ClearHistoryAlert::confirmed, this, [this] {
        closeAlert();
        m_editAnimation = Animation::springing({0.4, 0.85});
        m_manager.clearHistory();
    });
}

void HistoryView::closeAlert() {
    if (m_alert) {
        ClearHistoryAlert* alert = m_alert;
        m_alert = nullptr;
        alert->disconnect(this);
        alert->dismiss();
    }
}

} // namespace tolvin
