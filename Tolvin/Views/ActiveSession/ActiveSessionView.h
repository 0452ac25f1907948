#pragma once

#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QWidget>

namespace tolvin {

class ControlButton;
class CrossFadeText;
class ExtendFloater;
class FocusManager;
class GoalText;
class PauseLamps;
class TimerDial;

// The popover's scene while a session is active: the goal, the timer dial
// and the pause, stop and add-five-minutes keys. Every change goes through
// the manager; the screen keeps only the count of its own add presses.
class ActiveSessionView : public QWidget {
public:
    explicit ActiveSessionView(FocusManager& focusManager, QWidget* parent = nullptr);

    // The pause key's accessibility label and tooltip for a session.
    static QString pauseLabel(const FocusSession& session);
    static int pausesLeft(const FocusSession& session);

    int extendCount() const { return m_extendCount; }
    ControlButton* pauseKey() const { return m_pause; }
    ControlButton* stopKey() const { return m_stop; }
    ControlButton* addKey() const { return m_add; }
    TimerDial* dial() const { return m_dial; }
    CrossFadeText* caption() const { return m_caption; }
    GoalText* goal() const { return m_goal; }
    PauseLamps* pauseLamps() const { return m_lamps; }
    ExtendFloater* floater() const { return m_floater; }
    // The pause key's symbol and its colour.
    QString pauseSymbol() const { return m_pauseSymbol; }
    QColor pauseColor() const { return m_pauseColor; }

    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pauseOrResume();
    void stop();
    void extend();
    void placeOverlays();

    FocusManager& m_manager;
    int m_extendCount = 0;
    QWidget* m_content;
    CrossFadeText* m_caption;
    GoalText* m_goal;
    TimerDial* m_dial;
    ControlButton* m_pause;
    ControlButton* m_stop;
    ControlButton* m_add;
    PauseLamps* m_lamps;
    ExtendFloater* m_floater;
    QString m_pauseSymbol = QStringLiteral("pause");
    QString m_previousSymbol;
    AnimatedValue m_symbolSwap{1};
    QColor m_pauseColor;
};

} // namespace tolvin
