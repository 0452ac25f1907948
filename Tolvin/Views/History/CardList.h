#pragma once

#include "Platform/RunLoop.h"
#include "PullToClear.h"
#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

namespace tolvin {

class PullToClearIndicator;

// The popover's scrolling list of cards: a column of rows 10 apart, padded
// 20 at the sides, the top inset above and 24 below, without scroll bars.
// Scrolled by wheel, touchpad and press-and-drag; while its pull-to-clear
// is enabled (or its content is taller than it) it can be pulled past its
// top, and springs back when the input ends. Rows that leave fade and
// shrink to 0.9 about their centre, rows that arrive grow back, and the
// rest move into place.
class CardList : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QVariant id;
        QWidget* widget;
    };

    explicit CardList(qreal topInset, QWidget* parent = nullptr);
    ~CardList() override;

    // The rows, top to bottom. A row whose widget differs from the one shown
    // under its id replaces it in place; ids no longer listed leave.
    void setRows(const std::vector<Row>& rows, const Animation& animation);
    // Shown in the column while there are no rows (taken over).
    void setPlaceholder(QWidget* placeholder);
    QWidget* placeholder() const { return m_placeholder; }
    QWidget* row(const QVariant& id) const;
    std::vector<QWidget*> rows() const;
    bool isLeaving(QWidget* row) const;

    qreal topInset() const { return m_topInset; }
    // The content offset: above 0 scrolled down, below 0 pulled past the top.
    qreal contentOffset() const { return m_offset; }
    qreal contentHeight() const { return m_contentHeight; }
    qreal maximumOffset() const;
    // Pulling past the top: while pull-to-clear is enabled, or when the
    // content is taller than the list.
    bool bounces() const;

    PullToClear& pullToClear() { return m_pull; }
    void setPullToClearEnabled(bool enabled);
    PullToClearIndicator* indicator() const { return m_indicator; }

    // The gestures, as the input reports them.
    void beginInteraction();
    // Scrolls by `delta` points (positive toward the top), with resistance
    // past the top.
    void scrollBy(qreal delta);
    // Sets the content offset directly (a drag's own rubber band; tests).
    void setContentOffset(qreal offset);
    void endInteraction();
    // Momentum after the fingers left.
    void beginDeceleration();

    // The rubber band of a drag `beyond` points past the edge of a list
    // `extent` points tall.
    static qreal rubberBand(qreal beyond, qreal extent);
    static constexpr double quietGap = 0.15;
    static constexpr qreal dragMinimumDistance = 12;

Q_SIGNALS:
    // The pull was let go armed.
    void released();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        QVariant id;
        QPointer<QWidget> widget;
        std::unique_ptr<AnimatedValue> y;
    };

    void layoutRows(const Animation* animation);
    void placeContent();
    void offsetChanged();
    void setPhase(PullToClear::Phase phase);
    void settleBack();
    void leave(QWidget* widget, const Animation& animation);
    void restartQuietTimer();
    qreal columnWidth() const;

    qreal m_topInset;
    QWidget* m_content;
    PullToClearIndicator* m_indicator;
    QPointer<QWidget> m_placeholder;
    std::vector<Slot> m_slots;
    std::vector<QPointer<QWidget>> m_leaving;
    Animation m_lastAnimation;
    qreal m_offset = 0;
    qreal m_contentHeight = 0;
    PullToClear m_pull;
    AnimatedValue m_springBack;
    bool m_springing = false;
    // Wheel and touchpad gestures without phases end after a quiet gap.
    bool m_phaselessGesture = false;
    bool m_gestureStartedAtTop = true;
    TimerHandle m_quietTimer;
    // Press-and-drag.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_dragDecided = false;
    QPointF m_pressPosition;
    qreal m_pressOffset = 0;
};

} // namespace tolvin
