#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/GlowLayer.h"
#include "Tolvin/Views/Theme/KeyframeAnimator.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace tolvin {

// The panel's round indicator light: lit in its colour with a soft glow, or
// a dark dot. It pops when switched and a lit lamp can breathe. The widget
// is the dot's size; the lamp paints in a GlowLayer beside it, so the glow and
// the pop reach past its bounds.
class Lamp : public QWidget {
public:
    Lamp(qreal size, QColor color, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setBreathing(bool breathing);
    bool isBreathing() const { return m_breathing; }
    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }
    qreal diameter() const { return m_size; }

    // On, asked to breathe, and motion not reduced.
    bool shouldBreathe() const;
    // The drawn state.
    qreal opacity() const { return 1 - 0.6 * m_dim.value(); }
    qreal popScale() const { return m_pop.value(); }
    qreal litAmount() const { return m_lit.value(); }
    bool isDimAnimating() const { return m_dim.isAnimating(); }

    GlowLayer* glowLayer() const { return m_glowLayer; }
    // Room the glow and the pop take on every side of a lamp of `size`.
    static int glowMargin(qreal size);
    QSize sizeHint() const override;
    ~Lamp() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateBreathing();
    void refresh();
    // The dot and its glow, in the lamp's coordinates.
    void paintLamp(QPainter& painter);

    qreal m_size;
    QColor m_color;
    bool m_on = false;
    bool m_breathing = false;
    bool m_breathingNow = false;
    bool m_appeared = false;
    AnimatedValue m_lit;
    AnimatedValue m_dim;
    KeyframeAnimator m_pop{1};
    QPointer<GlowLayer> m_glowLayer;
};

} // namespace tolvin
