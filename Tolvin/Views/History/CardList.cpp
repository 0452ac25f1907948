#include "CardList.h"

#include "Platform/Platform.h"
#include "PullToClearIndicator.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/RowPresence.h"

#include <QEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tolvin {

namespace {

constexpr qreal kSideInset = 20;
constexpr qreal kBottomInset = 24;
constexpr qreal kSpacing = 10;
constexpr Spring kSpringBack{0.4, 1};

// A timer on the process's run loop, or on Qt's when none is installed.
class QtTimer : public Timer {
public:
    QtTimer(double delay, std::function<void()> block) {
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

// Rows arrive and leave faded and scaled from 0.9 about their centres.
const Transition kRowTransition = Transition::scaled(0.9);

int rowHeight(QWidget* row, int width) {
    return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
}

} // namespace

CardList::CardList(qreal topInset, QWidget* parent)
    : QWidget(parent), m_topInset(topInset), m_content(new QWidget(this)),
      m_indicator(new PullToClearIndicator(m_pull, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_content->installEventFilter(this);
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->hide();
    m_indicator->raise();
    m_pull.onRelease = [this] { Q_EMIT released(); };
    m_springBack.onChange([this] {
        if (!m_springing) {
            return;
        }
        m_offset = m_springBack.value();
        offsetChanged();
        if (!m_springBack.isAnimating()) {
            m_springing = false;
            setPhase(PullToClear::Phase::idle);
        }
    });
}

CardList::~CardList() {
    if (m_quietTimer) {
        m_quietTimer->invalidate();
    }
}

qreal CardList::columnWidth() const {
    return std::max<qreal>(0, width() - 2 * kSideInset);
}

void CardList::setRows(const std::vector<Row>& rows, const Animation& animation) {
    std::vector<Slot> next;
    next.reserve(rows.size());
    const bool hadRows = !m_slots.empty();
    for (const Row& r : rows) {
        auto old = std::find_if(m_slots.begin(), m_slots.end(),
                                [&](const Slot& s) { return s.id == r.id; });
        Slot slot{r.id, r.widget, nullptr};
        if (old != m_slots.end()) {
            slot.y = std::move(old->y);
            if (old->widget && old->widget != r.widget) {
                // The same row drawn anew: swapped in place, no transition.
                old->widget->hide();
                old->widget->deleteLater();
            }
            old->widget = nullptr;
        } else {
            slot.y = std::make_unique<AnimatedValue>(-1);
            if (hadRows || m_placeholder) {
                new RowPresence(r.widget, 0, 1, kRowTransition, animation);
            }
        }
        r.widget->setParent(m_content);
        r.widget->show();
        next.push_back(std::move(slot));
    }
    for (Slot& s : m_slots) {
        if (s.widget) {
            leave(s.widget, animation);
        }
    }
    m_slots = std::move(next);
    if (m_placeholder) {
        m_placeholder->setVisible(m_slots.empty());
    }
    layoutRows(&animation);
}

void CardList::leave(QWidget* widget, const Animation& animation) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    const qreal from = [&] {
        if (auto* arriving = dynamic_cast<RowPresence*>(widget->graphicsEffect())) {
            return arriving->presence();
        }
        return 1.0;
    }();
    new RowPresence(widget, from, 0, kRowTransition, animation);
    m_leaving.push_back(widget);
}

bool CardList::isLeaving(QWidget* row) const {
    return std::any_of(m_leaving.begin(), m_leaving.end(),
                       [row](const QPointer<QWidget>& w) { return w == row; });
}

void CardList::setPlaceholder(QWidget* placeholder) {
    if (m_placeholder) {
        m_placeholder->deleteLater();
    }
    m_placeholder = placeholder;
    if (placeholder) {
        placeholder->setParent(m_content);
        placeholder->setVisible(m_slots.empty());
    }
    layoutRows(nullptr);
}

QWidget* CardList::row(const QVariant& id) const {
    for (const Slot& s : m_slots) {
        if (s.id == id) {
            return s.widget;
        }
    }
    return nullptr;
}

std::vector<QWidget*> CardList::rows() const {
    std::vector<QWidget*> out;
    for (const Slot& s : m_slots) {
        out.push_back(s.widget);
    }
    return out;
}

void CardList::layoutRows(const Animation* animation) {
    if (animation) {
        m_lastAnimation = *animation;
    }
    std::erase_if(m_leaving, [](const QPointer<QWidget>& w) { return w.isNull(); });
    const int w = int(columnWidth());
    qreal y = m_topInset;
    if (m_placeholder && m_slots.empty()) {
        const int h = rowHeight(m_placeholder, w);
        m_placeholder->setGeometry(int(kSideInset), int(y), w, h);
        y += h;
    } else {
        bool first = true;
        for (Slot& s : m_slots) {
            if (!s.widget) {
                continue;
            }
            if (!first) {
                y += kSpacing;
            }
            first = false;
            const int h = rowHeight(s.widget, w);
            if (s.y->value() < 0) {
                s.y->set(y);
            } else if (animation) {
                s.y->animateTo(y, *animation);
            } else if (s.y->isAnimating()) {
                s.y->animateTo(y, m_lastAnimation);
            } else {
                s.y->set(y);
            }
            s.widget->resize(w, h);
            QPointer<QWidget> widget = s.widget;
            AnimatedValue* value = s.y.get();
            s.y->onChange([widget, value] {
                if (widget) {
                    widget->move(int(kSideInset), int(std::round(value->value())));
                }
            });
            s.widget->move(int(kSideInset), int(std::round(s.y->value())));
            y += h;
        }
    }
    m_contentHeight = y + kBottomInset;
    placeContent();
}

void CardList::placeContent() {
    // Leaving rows keep their place while they fade.
    const int h = int(std::ceil(std::max<qreal>(m_contentHeight, height())));
    m_content->setGeometry(0, int(std::round(-m_offset)), width(), h);
}

qreal CardList::maximumOffset() const {
    return std::max<qreal>(0, m_contentHeight - height());
}

bool CardList::bounces() const {
    return m_pull.isEnabled || m_contentHeight > height();
}

void CardList::setPullToClearEnabled(bool enabled) {
    m_pull.isEnabled = enabled;
    m_indicator->setVisible(enabled);
    m_indicator->refresh(m_topInset);
}

void CardList::beginInteraction() {
    if (m_springing) {
        m_springing = false;
        m_springBack.set(m_offset);
    }
    m_gestureStartedAtTop = m_offset <= 0;
    setPhase(PullToClear::Phase::interacting);
}

void CardList::scrollBy(qreal delta) {
    qreal next = m_offset - delta;
    if (next < 0) {
        const bool mayPull = bounces() && (m_gestureStartedAtTop || m_offset < 0);
        if (!mayPull) {
            next = 0;
        } else if (delta > 0) {
            // Resistance grows with the pull: the part past the top counts
            // for less the further it goes.
            const qreal beyond = -std::min<qreal>(m_offset, 0);
            const qreal within = std::max<qreal>(0, m_offset);
            const qreal extra = delta - within;
            const qreal extent = std::max(1, height());
            const qreal factor = 0.55 * std::pow(1 - std::min<qreal>(beyond / extent, 0.9), 2);
            next = -(beyond + extra * factor);
        }
    }
    setContentOffset(std::min(next, std::max(maximumOffset(), m_offset)));
}

void CardList::setContentOffset(qreal offset) {
    if (offset < 0 && !bounces()) {
        offset = 0;
    }
    m_offset = offset;
    offsetChanged();
}

void CardList::offsetChanged() {
    placeContent();
    m_pull.setPullDistance(std::max<qreal>(0, -m_offset));
    m_indicator->refresh(m_topInset);
}

void CardList::endInteraction() {
    m_phaselessGesture = false;
    m_dragging = false;
    settleBack();
}

void CardList::beginDeceleration() {
    setPhase(PullToClear::Phase::decelerating);
}

void CardList::settleBack() {
    const qreal target = std::clamp<qreal>(m_offset, 0, maximumOffset());
    if (target == m_offset) {
        setPhase(PullToClear::Phase::idle);
        return;
    }
    setPhase(PullToClear::Phase::animating);
    m_springBack.set(m_offset);
    m_springing = true;
    m_springBack.animateTo(target, Animation::springing(kSpringBack));
}

void CardList::setPhase(PullToClear::Phase phase) {
    m_pull.setPhase(phase);
}

qreal CardList::rubberBand(qreal beyond, qreal extent) {
    if (beyond <= 0 || extent <= 0) {
        return 0;
    }
    return (1 - 1 / (beyond * 0.55 / extent + 1)) * extent;
}

void CardList::restartQuietTimer() {
    if (m_quietTimer) {
        m_quietTimer->invalidate();
    }
    QPointer<CardList> self(this);
    m_quietTimer = after(quietGap, [self] {
        if (self && self->m_phaselessGesture) {
            self->endInteraction();
        }
    });
}

void CardList::wheelEvent(QWheelEvent* event) {
    event->accept();
    const qreal dy = !event->pixelDelta().isNull() ? qreal(event->pixelDelta().y())
                                                   : qreal(event->angleDelta().y()) / 8.0;
    switch (event->phase()) {
    case Qt::ScrollBegin:
        // Fingers on a touchpad that reports phases: they may bounce the
        // list wherever they started, as its momentum may.
        beginInteraction();
        m_gestureStartedAtTop = true;
        break;
    case Qt::ScrollUpdate:
        if (m_pull.phase() != PullToClear::Phase::interacting) {
            beginInteraction();
            m_gestureStartedAtTop = true;
        }
        scrollBy(dy);
        break;
    case Qt::ScrollMomentum:
        if (m_pull.phase() == PullToClear::Phase::interacting) {
            beginDeceleration();
        }
        scrollBy(dy);
        break;
    case Qt::ScrollEnd:
        endInteraction();
        break;
    case Qt::NoScrollPhase:
        // X11 gives wheel and touchpad alike without phases: a gesture
        // starts with its first event and ends after a short quiet.
        if (!m_phaselessGesture || m_pull.phase() != PullToClear::Phase::interacting) {
            m_phaselessGesture = true;
            beginInteraction();
        }
        scrollBy(dy);
        restartQuietTimer();
        break;
    }
}

void CardList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_dragging = false;
    m_dragDecided = false;
    m_pressPosition = event->globalPosition();
    m_pressOffset = m_offset;
}

void CardList::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF t = event->globalPosition() - m_pressPosition;
    if (!m_dragDecided) {
        if (std::hypot(t.x(), t.y()) < dragMinimumDistance) {
            return;
        }
        // Sideways drags belong to the rows' swipes.
        m_dragDecided = true;
        m_dragging = std::abs(t.y()) >= std::abs(t.x());
        if (m_dragging) {
            if (m_springing) {
                m_pressOffset = m_offset;
            }
            beginInteraction();
            m_gestureStartedAtTop = true;
        }
    }
    if (!m_dragging) {
        return;
    }
    const qreal raw = m_pressOffset - t.y();
    if (raw >= 0) {
        setContentOffset(std::min(raw, std::max(maximumOffset(), m_pressOffset)));
    } else if (bounces()) {
        setContentOffset(-rubberBand(-raw, height()));
    } else {
        setContentOffset(0);
    }
}

void CardList::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    if (m_dragging) {
        endInteraction();
    }
}

bool CardList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        layoutRows(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

void CardList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows(nullptr);
    m_indicator->refresh(m_topInset);
}

} // namespace tolvin
