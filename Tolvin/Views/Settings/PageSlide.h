#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QGraphicsEffect>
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
    // `old` is pictured now (it may go at once); `arriving` takes a drawing effect.
    static void run(QWidget* old, QWidget* arriving, Direction direction);

    PageSlide() = delete;
};

// Draws its widget moved sideways by the rest of its way and faded in; takes
// itself off once in place.
class SlideIn : public QGraphicsEffect {
public:
    SlideIn(QWidget* widget, qreal distance);
    qreal presence() const { return m_presence.value(); }

protected:
    void draw(QPainter* painter) override;
    QRectF boundingRectFor(const QRectF& rect) const override;

private:
    QPointer<QWidget> m_widget;
    qreal m_distance;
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
