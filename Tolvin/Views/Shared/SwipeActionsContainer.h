#pragma once

#include "SwipeAction.h"
#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace tolvin {

class KeyButton;
class ScrollSwipeTracker;
class SlideFade;
class SwipeOpenID;

// One row of a list that slides left to uncover square action keys behind
// its trailing end. A flick or a slide past half the keys latches it open; a
// flick back, a tap on the open row or a key closes it. The rows of a list
// share one SwipeOpenID, so only one is open at a time.
class SwipeActionsContainer : public QWidget {
public:
    static constexpr qreal gap = 8;

    SwipeActionsContainer(QVariant id, SwipeOpenID* openID, std::vector<SwipeAction> actions,
                          qreal keySize, qreal radius, bool fadesAsItSlides, QWidget* content,
                          QWidget* parent = nullptr);

    // The derived binding: true while the shared identifier is this row's.
    bool isOpen() const;
    void setOpen(bool open);

    // One horizontal step of a gesture (no animation).
    void track(qreal delta);
    // Ends a gesture: flicks decide, else the half-way rule on the raw sum.
    void settle();
    void snap(bool open);

    qreal dragOffset() const { return m_dragOffset; }
    qreal lastDelta() const { return m_lastDelta; }
    void setDrag(qreal dragOffset, qreal lastDelta);
    qreal revealWidth() const;
    // The shift the row is drawn at now (animated), and the one it is
    // heading for.
    qreal offset() const { return m_shown.value(); }
    qreal targetOffset() const;
    qreal revealProgress() const;
    qreal keyProgress(int index) const;
    bool keysTakeClicks() const;

    // The rules, apart from any row.
    static qreal rubberBand(qreal raw, qreal revealWidth);
    static qreal revealProgress(qreal offset, qreal revealWidth);
    static qreal keyProgress(qreal revealProgress, int index, int count);

    QWidget* content() const { return m_content; }
    KeyButton* key(int index) const { return m_keys.at(std::size_t(index)); }
    ScrollSwipeTracker* tracker() const { return m_tracker; }
    const std::vector<SwipeAction>& actions() const { return m_actions; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void openIDChanged();
    void retarget(bool animated);
    void layoutChildren();

    QVariant m_id;
    QPointer<SwipeOpenID> m_openID;
    std::vector<SwipeAction> m_actions;
    qreal m_keySize;
    qreal m_radius;
    QWidget* m_content;
    QWidget* m_tapCatcher;
    SlideFade* m_fade = nullptr;
    std::vector<KeyButton*> m_keys;
    ScrollSwipeTracker* m_tracker;
    qreal m_dragOffset = 0;
    qreal m_lastDelta = 0;
    AnimatedValue m_shown;
};

} // namespace tolvin
