#pragma once

#include "AnimatedValue.h"
#include "GlowLayer.h"
#include "KeyButtonStyle.h"
#include "NudgeButtonStyle.h"
#include "NudgeLinkStyle.h"
#include "PaintEffects.h"
#include "PrimaryKeyButtonStyle.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <variant>

namespace tolvin {

// A button drawn as a physical key in one of the kit's styles. The label is
// the button's text and/or a symbol (or a painter of the caller's); the
// contents margins are the label's padding. The widget is the key cap: a
// primary key's glow paints outside it, in a GlowLayer.
class KeyButton : public QAbstractButton {
public:
    using Style =
        std::variant<KeyButtonStyle, PrimaryKeyButtonStyle, NudgeButtonStyle, NudgeLinkStyle>;
    using LabelPainter = std::function<void(QPainter&, const QRectF&, const PaintEffects&)>;

    explicit KeyButton(Style style, QWidget* parent = nullptr);
    KeyButton(const QString& text, Style style, QWidget* parent = nullptr);
    ~KeyButton() override;

    void setKeyStyle(Style style);
    const Style& keyStyle() const { return m_style; }
    // The latch of a KeyButtonStyle key (animates with the latch spring).
    void setOn(bool on);
    bool isOn() const;

    void setSymbol(const QString& name, qreal size, QFont::Weight weight = QFont::Medium);
    void setForeground(const QColor& color);
    void setLabelPainter(LabelPainter painter);
    // Scale and opacity set by a container (the swipe keys' reveal).
    void setOuterEffects(qreal scale, qreal opacity);

    // Pressed, and enabled (a nudge is down whenever pressed).
    bool isKeyDown() const;
    // The key cap: the whole widget.
    QRectF capRect() const { return QRectF(rect()); }
    // Where a primary key's glow paints (beside it, in its parent), or null.
    GlowLayer* glowLayer() const { return m_glowLayer; }
    // Room the glow takes on every side of the cap at most.
    static constexpr int glowMargin = 22;

    // The drawn state, for tests and for the key's own painting.
    qreal labelOffset() const;
    qreal capScale() const;
    qreal brightness() const { return m_brightness.value(); }
    qreal glowOpacity() const { return m_glow.value(); }
    qreal glowRadius() const { return 10 + 4 * m_press.value(); }
    qreal latchAmount() const { return m_latch.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The label in `rect` (the content box, already moved and scaled).
    virtual void paintLabel(QPainter& painter, const QRectF& rect, const PaintEffects& effects);
    QColor labelColor() const;

private:
    void syncDown();
    void setHovering(bool hovering);
    void retargetLooks(const Animation& animation);
    void refresh();
    void paintGlow(QPainter& painter);
    // The outer effects and the cap's scale about its centre.
    void transformCap(QPainter& painter) const;
    bool isPrimary() const { return std::holds_alternative<PrimaryKeyButtonStyle>(m_style); }
    bool isNudge() const;

    Style m_style;
    QString m_symbol;
    qreal m_symbolSize = 17;
    QFont::Weight m_symbolWeight = QFont::Medium;
    QColor m_foreground;
    LabelPainter m_labelPainter;
    QPointer<GlowLayer> m_glowLayer;
    qreal m_outerScale = 1;
    qreal m_outerOpacity = 1;
    bool m_down = false;
    bool m_hovering = false;
    AnimatedValue m_press;
    AnimatedValue m_latch;
    AnimatedValue m_brightness;
    AnimatedValue m_glow;
    AnimatedValue m_enabled{1};
};

} // namespace tolvin
