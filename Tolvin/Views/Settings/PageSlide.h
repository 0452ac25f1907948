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

class SlideInPicture;

// Brings its widget in sideways from `distance` away to where its layout put
// it, fading in. (Painted, not drawn through an effect: the views inside have
// effects of their own, and effects do not nest.) While it runs the widget
// itself rests just past the pane's edge, live and focusable, and a picture
// of it taken each frame is what shows. Ends with the widget.
class SlideIn : public QObject {
public:
    SlideIn(QWidget* widget, qreal distance);
    ~SlideIn() override;
    qreal presence() const { return m_presence.value(); }
    // Where the widget is shown (its resting place, moved by the slide).
    QPoint shownPosition() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frame();
    void park();
    void finish();

    QPointer<QWidget> m_widget;
    QPointer<SlideInPicture> m_picture;
    qreal m_distance;
    QPoint m_resting;
    bool m_placing = false;
    bool m_finished = false;
    AnimatedValue m_presence{0};
};

// The arriving view's picture over its place, at the slide's opacity.
class SlideInPicture : public QWidget {
public:
    explicit SlideInPicture(QWidget* parent);
    void showFrame(const QPixmap& picture, QPointF at, qreal opacity);
    qreal opacity() const { return m_opacity; }
    QPointF shownAt() const { return m_at; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QPointF m_at;
    qreal m_opacity = 0;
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
