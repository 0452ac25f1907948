#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <vector>

namespace tolvin {

class Animator;

// The one clock every animation of the interface reads. In the product it
// ticks at display rate from a timer that runs only while something moves;
// tests switch it to manual and move time with advance().
class AnimationClock : public QObject {
public:
    static AnimationClock& shared();

    // Seconds on the clock's own time line.
    double now() const;

    void add(Animator* animator);
    void remove(Animator* animator);
    int activeCount() const { return int(m_animators.size()); }
    // Whether the frame timer is running.
    bool isTicking() const { return m_timer.isActive(); }
    // Frames ticked so far.
    quint64 frames() const { return m_frames; }

    // Manual time: only advance() moves it (tests).
    void setManual(bool manual);
    bool isManual() const { return m_manual; }
    // Moves manual time forward in frame steps, ticking on each.
    void advance(double seconds);
    // Ticks until nothing moves or `limit` seconds have passed (manual only).
    void settle(double limit = 10);

    static constexpr double frameInterval = 1.0 / 60;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    AnimationClock();
    void tickAll();
    void updateTimer();

    std::vector<Animator*> m_animators;
    QBasicTimer m_timer;
    QElapsedTimer m_elapsed;
    bool m_manual = false;
    double m_manualNow = 0;
    double m_offset = 0;
    quint64 m_frames = 0;
};

} // namespace tolvin
