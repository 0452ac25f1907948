#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace tolvin {

// The blocking pane's move between its list and a category's page: the new
// view slides in from one side while a picture of the old one slides out to
// the other, both fading, on the scene spring.
class PageSlide {
public:
    enum class Direction { towardsPage, towardsList };
    // A picture of the leaving view, taken before it goes (null without one).
    static QPixmap picture(QWidget* old);
    // Starts the move of the shown `arriving` view and of the old view's picture.
    static void run(const QPixmap& oldPicture, QRect oldFrame, QWidget* arriving,
                    Direction direction);

    PageSlide() = delete;
};

// Moves its widget in sideways from `distance` away to where its layout put
// it. (Moved, not drawn through an effect: the views inside have effects of
// their own, and effects do not nest.) Ends with the widget.
class SlideIn : public QObject {
public:
    SlideIn(QWidget* widget, qreal distance);
    qreal presence() const { return m_presence.value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_widget;
    qreal m_distance;
    int m_restingX = 0;
    bool m_placing = false;
    AnimatedValue m_presence{0};
};

// A picture of the view that left, sliding away and fading over its old
// place; deletes itself once gone.
class SlideOut : public QWidget {
public:
    SlideOut(const QPixmap& picture, QRect frame, qreal distance, QWidget* parent);
    qreal presence() const { return m_presence.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    qreal m_distance;
    AnimatedValue m_presence{1};
};

} // namespace tolvin
