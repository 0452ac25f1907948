#pragma once

#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/Theme/ListCard.h"

#include <QColor>
#include <optional>

class QLabel;

namespace tolvin {

class BlockedSummaryRow;
class TextServices;

// One past session in the history list: its goal, what it blocked, how it
// ended with how long it ran, and when it started relative to today.
class HistoryCard : public ListCard {
public:
    explicit HistoryCard(const FocusSession& session, QWidget* parent = nullptr);

    const FocusSession& session() const { return m_session; }

    struct OutcomeLook {
        QColor dot;
        QColor text;
        std::optional<double> focused;
    };
    static OutcomeLook outcomeLook(const FocusSession& session);
    // "12 of 25 min", "25 min", "45m of 1h 30m", "1h 30m".
    static QString focusedOfPlanned(std::optional<double> focused, double planned);
    // "Today, 3:41 PM", "Yesterday, …", "Monday, …", "Dec 3, …" in the
    // calendar and locale of `calendar`.
    static QString relativeDate(double date, double now, const TextServices& calendar);

    BlockedSummaryRow* summaryRow() const { return m_summary; }
    QLabel* outcomeText() const { return m_outcomeText; }
    // Empty when the session has no start time.
    QString dateText() const;

private:
    FocusSession m_session;
    BlockedSummaryRow* m_summary;
    QLabel* m_outcomeText;
    QLabel* m_date = nullptr;
};

} // namespace tolvin
