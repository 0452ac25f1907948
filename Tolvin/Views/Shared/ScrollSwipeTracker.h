#pragma once

#include "Platform/RunLoop.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

class QWheelEvent;
class QMouseEvent;

namespace tolvin {

// Watches the application's scroll events while its row is shown: takes over
// a horizontal trackpad swipe that begins over the row (and the momentum
// after it), lets everything else through to the list. Also recognises mouse
// drags on the row. Where the platform gives no phases for a touchpad, a
// swipe begins with its first event and ends after a short quiet gap.
class ScrollSwipeTracker : public QObject {
public:
    enum class Axis { none, undecided, horizontal, vertical };
    enum class Phase { none, began, changed, ended, cancelled };

    // One scroll event as the tracker reads it.
    struct Scroll {
        Phase phase = Phase::none;
        Phase momentumPhase = Phase::none;
        QPointF delta;         // scrolling deltas in points
        bool inverted = false; // direction inverted from the device
        QPointF globalPosition;
        const QWidget* window = nullptr;
    };

    static constexpr double phaselessQuietGap = 0.15;
    static constexpr qreal dragMinimumDistance = 12;

    explicit ScrollSwipeTracker(QWidget* row);
    ~ScrollSwipeTracker() override;

    std::function<void(qreal)> onChanged = [](qreal) {};
    std::function<void()> onEnded = [] {};
    // Mouse drags: the translation so far (only when more horizontal than
    // vertical), and the release.
    std::function<void(QPointF)> onDragChanged = [](QPointF) {};
    std::function<void()> onDragEnded = [] {};

    // True when the scroll is consumed.
    bool handle(const Scroll& scroll);
    Axis axis() const { return m_axis; }
    bool swallowsMomentum() const { return m_swallowMomentum; }
    bool isMonitoring() const { return m_monitoring; }
    // Whether the current (or last) mouse press became a drag.
    bool isDragging() const { return m_dragging; }

    // The tracker's reading of a Qt wheel event; phase-less touchpad events
    // are given phases by the quiet-gap rule.
    Scroll read(const QWheelEvent& event, const QWidget* receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMonitoring(bool on);
    bool handleWheel(QWheelEvent* event, QWidget* receiver);
    void handleMouse(QMouseEvent* event, QWidget* receiver);
    void endPhaselessGesture();

    QPointer<QWidget> m_row;
    Axis m_axis = Axis::none;
    bool m_swallowMomentum = false;
    bool m_monitoring = false;
    // Qt's own phases.
    bool m_sawMomentum = false;
    // The quiet-gap rule.
    bool m_phaselessActive = false;
    TimerHandle m_quietTimer;
    QPointer<const QWidget> m_phaselessWindow;
    QPointF m_phaselessPosition;
    // An event passes the filter once per widget it propagates to.
    quint64 m_lastTimestamp = 0;
    QPointF m_lastGlobal;
    int m_lastType = 0;
    QPointer<QWidget> m_lastReceiver;
    // Mouse drags.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPosition;
};

} // namespace tolvin
