#include "ScrollSwipeTracker.h"

#include "Platform/Platform.h"

#include <QApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace tolvin {

namespace {

bool isEnd(ScrollSwipeTracker::Phase p) {
    return p == ScrollSwipeTracker::Phase::ended || p == ScrollSwipeTracker::Phase::cancelled;
}

// A timer on the process's run loop, or on Qt's when none is installed.
class QtTimer : public Timer {
public:
    explicit QtTimer(double delay, std::function<void()> block) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [block = std::move(block)] { block(); });
        m_timer.start(int(delay * 1000));
    }
    void invalidate() override { m_timer.stop(); }
    bool isValid() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

TimerHandle after(double delay, std::function<void()> block) {
    if (RunLoop* loop = Platform::current().runLoop) {
        return loop->after(delay, std::move(block));
    }
    return std::make_shared<QtTimer>(delay, std::move(block));
}

} // namespace

ScrollSwipeTracker::ScrollSwipeTracker(QWidget* row) : QObject(row), m_row(row) {
    row->installEventFilter(this);
    setMonitoring(row->isVisible());
}

ScrollSwipeTracker::~ScrollSwipeTracker() {
    setMonitoring(false);
    if (m_quietTimer) {
        m_quietTimer->invalidate();
    }
}

void ScrollSwipeTracker::setMonitoring(bool on) {
    if (on == m_monitoring) {
        return;
    }
    m_monitoring = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool ScrollSwipeTracker::handle(const Scroll& scroll) {
    if (!m_row) {
        return false;
    }
    // 1. Another window's events pass untouched.
    if (scroll.window != m_row->window()) {
        return false;
    }
    // 2. Momentum never changes the axis.
    if (scroll.momentumPhase != Phase::none) {
        const bool swallow = m_swallowMomentum;
        if (isEnd(scroll.momentumPhase)) {
            m_swallowMomentum = false;
        }
        return swallow;
    }
    // 3. A new swipe.
    if (scroll.phase == Phase::began) {
        const QPointF local = m_row->mapFromGlobal(scroll.globalPosition);
        m_axis = QRectF(m_row->rect()).contains(local) ? Axis::undecided : Axis::none;
        m_swallowMomentum = false;
    }
    // 4. By axis.
    const qreal dx = scroll.delta.x(), dy = scroll.delta.y();
    switch (m_axis) {
    case Axis::undecided:
        if (dx == 0 && dy == 0) {
            return false;
        }
        m_axis = std::abs(dx) > std::abs(dy) ? Axis::horizontal : Axis::vertical;
        if (m_axis == Axis::vertical) {
            return false;
        }
        [[fallthrough]];
    case Axis::horizontal:
        if (isEnd(scroll.phase)) {
            m_axis = Axis::none;
            m_swallowMomentum = true;
            onEnded();
            return true;
        }
        // The row follows the fingers whatever the scrolling direction.
        onChanged(scroll.inverted ? dx : -dx);
        return true;
    case Axis::none:
    case Axis::vertical:
        if (isEnd(scroll.phase)) {
            m_axis = Axis::none;
        }
        return false;
    }
    return false;
}

ScrollSwipeTracker::Scroll ScrollSwipeTracker::read(const QWheelEvent& event,
                                                    const QWidget* receiver) {
    Scroll s;
    s.window = receiver ? receiver->window() : nullptr;
    s.globalPosition = event.globalPosition();
    s.inverted = event.inverted();
    // Pixel deltas where the device gives them; wheel notches as 1/8 degree
    // steps otherwise. Qt's deltas point the way the content scrolls.
    s.delta = !event.pixelDelta().isNull() ? QPointF(event.pixelDelta())
                                           : QPointF(event.angleDelta()) / 8.0;
    switch (event.phase()) {
    case Qt::ScrollBegin:
        m_sawMomentum = false;
        s.phase = Phase::began;
        break;
    case Qt::ScrollUpdate:
        s.phase = Phase::changed;
        break;
    case Qt::ScrollMomentum:
        if (!m_sawMomentum && m_axis == Axis::horizontal) {
            // The fingers lifted: the swipe ends before its momentum.
            Scroll end = s;
            end.phase = Phase::ended;
            end.delta = {};
            handle(end);
        }
        m_sawMomentum = true;
        s.momentumPhase = Phase::changed;
        break;
    case Qt::ScrollEnd:
        if (m_sawMomentum) {
            s.momentumPhase = Phase::ended;
            m_sawMomentum = false;
        } else {
            s.phase = Phase::ended;
        }
        break;
    case Qt::NoScrollPhase: {
        const QInputDevice* device = event.device();
        const bool touchpad = (device && device->type() == QInputDevice::DeviceType::TouchPad) ||
                              !event.pixelDelta().isNull();
        if (!touchpad) {
            break; // a mouse wheel: never a swipe
        }
        s.phase = m_phaselessActive ? Phase::changed : Phase::began;
        m_phaselessActive = true;
        m_phaselessWindow = s.window;
        m_phaselessPosition = s.globalPosition;
        if (m_quietTimer) {
            m_quietTimer->invalidate();
        }
        QPointer<ScrollSwipeTracker> self(this);
        m_quietTimer = after(phaselessQuietGap, [self] {
            if (self) {
                self->endPhaselessGesture();
            }
        });
        break;
    }
    }
    return s;
}

void ScrollSwipeTracker::endPhaselessGesture() {
    if (!m_phaselessActive) {
        return;
    }
    m_phaselessActive = false;
    Scroll end;
    end.phase = Phase::ended;
    end.window = m_phaselessWindow;
    end.globalPosition = m_phaselessPosition;
    handle(end);
}

bool ScrollSwipeTracker::handleWheel(QWheelEvent* event, QWidget* receiver) {
    return handle(read(*event, receiver));
}

void ScrollSwipeTracker::handleMouse(QMouseEvent* event, QWidget* receiver) {
    if (!m_row || !(receiver == m_row || m_row->isAncestorOf(receiver))) {
        return;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressPosition = event->globalPosition();
        }
        break;
    case QEvent::MouseMove: {
        if (!m_pressed) {
            break;
        }
        const QPointF t = event->globalPosition() - m_pressPosition;
        if (!m_dragging && std::hypot(t.x(), t.y()) >= dragMinimumDistance) {
            m_dragging = true;
        }
        if (m_dragging && std::abs(t.y()) < std::abs(t.x())) {
            onDragChanged(t);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_pressed && event->button() == Qt::LeftButton) {
            m_pressed = false;
            if (m_dragging) {
                onDragEnded();
            }
        }
        break;
    default:
        break;
    }
}

bool ScrollSwipeTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_row) {
        if (event->type() == QEvent::Show) {
            setMonitoring(true);
        } else if (event->type() == QEvent::Hide) {
            setMonitoring(false);
        }
        return false;
    }
    const auto type = event->type();
    if (type != QEvent::Wheel && type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver) {
        return false;
    }
    // Qt hands an ignored event up the parents as a copy: the same moment,
    // kind and place, seen again at an ancestor. It was let through then.
    auto* input = static_cast<QSinglePointEvent*>(event);
    const QPointF global = input->globalPosition();
    if (input->timestamp() == m_lastTimestamp && int(type) == m_lastType &&
        global == m_lastGlobal && m_lastReceiver && receiver->isAncestorOf(m_lastReceiver)) {
        m_lastReceiver = receiver;
        return false;
    }
    m_lastTimestamp = input->timestamp();
    m_lastType = int(type);
    m_lastGlobal = global;
    m_lastReceiver = receiver;
    if (type == QEvent::Wheel) {
        return handleWheel(static_cast<QWheelEvent*>(event), receiver);
    }
    handleMouse(static_cast<QMouseEvent*>(event), receiver);
    return false;
}

} // namespace tolvin
