#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

namespace tolvin {

// The application's mark: a castle of three towers and an arched gate in a
// crescent base, one fixed path. As a widget it fills the mark in its colour,
// fitted into its rectangle.
class CastleMark : public QWidget {
public:
    explicit CastleMark(QColor color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }

    // The artwork in its own unit space (y downward).
    static const QPainterPath& artwork();
    static QRectF viewBox();
    static QRectF boundingBox();
    // The transform that scales `source` uniformly to fit `target`, centred.
    static QTransform fitting(const QRectF& source, const QRectF& target);
    // The mark in `rect`: the view box fitted into it (so with margins).
    static QPainterPath path(const QRectF& rect);
    // The menu-bar image: black on transparent, the artwork's bounds fitted
    // to `height` points and a rounded width; the image carries the
    // description "Tolvin".
    static QSize templateSize(qreal height);
    static QImage templateImage(qreal height, qreal devicePixelRatio = 1);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace tolvin
