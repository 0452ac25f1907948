#pragma once

#include <QWidget>

namespace tolvin {

class GoalField;
class KeyButton;

// Asks for a goal before a session starts from a past session or a preset:
// a title with the planned duration, the goal field and "Cancel" and "Start
// focus". It starts nothing itself: it hands the trimmed goal on, and its
// caller closes it.
class GoalInputSheet : public QWidget {
    Q_OBJECT
public:
    GoalInputSheet(const QString& title, double duration, const QString& goal,
                   QWidget* parent = nullptr);

    // Shows a sheet over the presenter's window, on a dimmed backdrop inside
    // it; dismiss() takes both away.
    static GoalInputSheet* present(QWidget* presenter, const QString& title, double duration,
                                   const QString& goal);
    void dismiss();

    static constexpr int sheetWidth = 340;

    // Passes the trimmed goal to started() unless it is empty.
    void start();
    QString goal() const;
    GoalField* field() const { return m_field; }
    KeyButton* cancelKey() const { return m_cancel; }
    KeyButton* startKey() const { return m_start; }

Q_SIGNALS:
    void started(const QString& goal);
    void cancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshStartKey();

    GoalField* m_field;
    KeyButton* m_cancel;
    KeyButton* m_start;
};

} // namespace tolvin
