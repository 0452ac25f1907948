#include "KeyButton.h"

#include "BevelSurface.h"
#include "Glow.h"
#include "Instrument.h"
#include "KeyPressFeedback.h"
#include "Shapes.h"
#include "Symbols.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPointer>

namespace tolvin {

KeyButton::KeyButton(Style style, QWidget* parent)
    : KeyButton(QString(), std::move(style), parent) {}

KeyButton::KeyButton(const QString& text, Style style, QWidget* parent)
    : QAbstractButton(parent), m_foreground(Instrument::Palette::label()) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    for (AnimatedValue* v : {&m_press, &m_latch, &m_brightness, &m_glow, &m_enabled}) {
        v->onChange([this] { update(); });
    }
    // The key comes up (and clicks) before its action runs.
    connect(this, &QAbstractButton::released, this, &KeyButton::syncDown);
    setKeyStyle(std::move(style));
    m_latch.set(isOn() ? 1 : 0);
    m_enabled.set(isEnabled() ? 1 : 0);
}

void KeyButton::setKeyStyle(Style style) {
    const bool wasOn = isOn();
    m_style = std::move(style);
    if (isPrimary() && m_overhang == 0) {
        m_overhang = 14;
    }
    if (auto* link = std::get_if<NudgeLinkStyle>(&m_style)) {
        setFont(Instrument::font(link->size, QFont::Medium));
    }
    if (isOn() != wasOn) {
        m_latch.animateTo(isOn() ? 1 : 0, Animation::springing(Instrument::Motion::latch));
        retargetLooks(Animation::springing(Instrument::Motion::latch));
    }
    updateGeometry();
    update();
}

void KeyButton::setOn(bool on) {
    if (auto* key = std::get_if<KeyButtonStyle>(&m_style); key && key->isOn != on) {
        KeyButtonStyle next = *key;
        next.isOn = on;
        setKeyStyle(next);
    }
}

bool KeyButton::isOn() const {
    const auto* key = std::get_if<KeyButtonStyle>(&m_style);
    return key && key->isOn;
}

bool KeyButton::isNudge() const {
    return std::holds_alternative<NudgeButtonStyle>(m_style) ||
           std::holds_alternative<NudgeLinkStyle>(m_style);
}

void KeyButton::setSymbol(const QString& name, qreal size, QFont::Weight weight) {
    m_symbol = name;
    m_symbolSize = size;
    m_symbolWeight = weight;
    updateGeometry();
    update();
}

void KeyButton::setForeground(const QColor& color) {
    m_foreground = color;
    update();
}

void KeyButton::setLabelPainter(LabelPainter painter) {
    m_labelPainter = std::move(painter);
    update();
}

void KeyButton::setOverhang(qreal points) {
    m_overhang = points;
    updateGeometry();
    update();
}

void KeyButton::setOuterEffects(qreal scale, qreal opacity) {
    if (scale == m_outerScale && opacity == m_outerOpacity) {
        return;
    }
    m_outerScale = scale;
    m_outerOpacity = opacity;
    update();
}

bool KeyButton::isKeyDown() const {
    return isDown() && (isNudge() || isEnabled());
}

QRectF KeyButton::capRect() const {
    return QRectF(rect()).adjusted(m_overhang, m_overhang, -m_overhang, -m_overhang);
}

qreal KeyButton::labelOffset() const {
    const qreal p = m_press.value();
    if (isPrimary()) {
        return 2 * p;
    }
    if (isNudge()) {
        return 0;
    }
    return 1.5 * p + (1 - p) * 0.5 * m_latch.value();
}

qreal KeyButton::capScale() const {
    const qreal p = m_press.value();
    if (isPrimary()) {
        return 1 - 0.02 * p;
    }
    if (isNudge()) {
        return 1 - 0.14 * p;
    }
    return 1 - 0.025 * p;
}

void KeyButton::retargetLooks(const Animation& animation) {
    const bool down = isKeyDown();
    if (isPrimary()) {
        m_brightness.animateTo(m_hovering && isEnabled() ? 0.04 : 0, animation);
        m_glow.animateTo(down ? 0.45 : m_hovering ? 0.18 : 0, animation);
    } else if (!isNudge()) {
        m_brightness.animateTo(m_hovering && isEnabled() && !isOn() ? 0.03 : 0, animation);
    }
}

void KeyButton::syncDown() {
    const bool down = isKeyDown();
    if (down == m_down) {
        return;
    }
    m_down = down;
    const Animation motion =
        Animation::springing(down ? Instrument::Motion::keyDown : Instrument::Motion::keyUp);
    m_press.animateTo(down ? 1 : 0, motion);
    if (isPrimary()) {
        m_glow.animateTo(down ? 0.45 : m_hovering ? 0.18 : 0, motion);
    }
    KeyPressFeedback::changed(this, down, !isNudge());
}

void KeyButton::setHovering(bool hovering) {
    if (hovering == m_hovering) {
        return;
    }
    m_hovering = hovering;
    retargetLooks(Animation::easeOut(isPrimary() ? 0.2 : 0.15));
}

void KeyButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void KeyButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void KeyButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_enabled.animateTo(isEnabled() ? 1 : 0, Animation::springing(Instrument::Motion::latch));
        retargetLooks(Animation::springing(Instrument::Motion::latch));
        syncDown();
    }
}

void KeyButton::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    syncDown();
}

void KeyButton::mouseReleaseEvent(QMouseEvent* event) {
    // The action may delete the key.
    const QPointer<KeyButton> self(this);
    QAbstractButton::mouseReleaseEvent(event);
    if (self) {
        syncDown();
    }
}

void KeyButton::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    syncDown();
}

void KeyButton::keyPressEvent(QKeyEvent* event) {
    QAbstractButton::keyPressEvent(event);
    syncDown();
}

void KeyButton::keyReleaseEvent(QKeyEvent* event) {
    const QPointer<KeyButton> self(this);
    QAbstractButton::keyReleaseEvent(event);
    if (self) {
        syncDown();
    }
}

void KeyButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    syncDown();
}

QColor KeyButton::labelColor() const {
    if (isPrimary()) {
        return Instrument::Palette::amberInk();
    }
    if (const auto* link = std::get_if<NudgeLinkStyle>(&m_style)) {
        return link->color;
    }
    return m_foreground;
}

void KeyButton::paintLabel(QPainter& painter, const QRectF& rect, const PaintEffects& effects) {
    if (m_labelPainter) {
        m_labelPainter(painter, rect, effects);
        return;
    }
    const QColor colour = effects.apply(labelColor());
    const QString label = text();
    if (!m_symbol.isEmpty() && label.isEmpty()) {
        Symbols::paint(painter, m_symbol, rect.center(), m_symbolSize, m_symbolWeight, colour);
        return;
    }
    painter.setFont(font());
    painter.setPen(colour);
    if (m_symbol.isEmpty()) {
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, label);
        return;
    }
    // Symbol then text, centred together.
    const qreal gap = 6;
    const qreal textWidth = painter.fontMetrics().horizontalAdvance(label);
    const qreal total = m_symbolSize + gap + textWidth;
    const qreal left = rect.center().x() - total / 2;
    Symbols::paint(painter, m_symbol, QPointF(left + m_symbolSize / 2, rect.center().y()),
                   m_symbolSize, m_symbolWeight, colour);
    painter.drawText(QRectF(left + m_symbolSize + gap, rect.top(), textWidth + 1, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label);
}

void KeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF cap = capRect();
    const QPointF centre = cap.center();
    painter.setOpacity(m_outerOpacity);
    painter.translate(centre);
    painter.scale(m_outerScale, m_outerScale);
    painter.translate(-centre);

    const QMargins m = contentsMargins();
    const QRectF content = cap.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const qreal p = m_press.value();

    if (isNudge()) {
        const qreal s = capScale();
        painter.translate(centre);
        painter.scale(s, s);
        painter.translate(-centre);
        painter.setOpacity(m_outerOpacity * (1 - 0.3 * p));
        paintLabel(painter, content, {});
        return;
    }

    const qreal s = capScale();
    painter.translate(centre);
    painter.scale(s, s);
    painter.translate(-centre);

    if (const auto* key = std::get_if<KeyButtonStyle>(&m_style)) {
        const qreal latch = m_latch.value();
        const PaintEffects resting{m_brightness.value(), 1, 1 - latch};
        BevelSurface::paint(painter, cap, key->bevel.thinned(p), key->radius, resting);
        BevelSurface::paint(painter, cap, key->latchedBevel, key->radius, {0, 1, latch});
        paintLabel(painter, content.translated(0, labelOffset()), {});
        return;
    }

    // Primary: glow, then the surface and the label; saturation and opacity
    // follow the enabled flag over all of it.
    const qreal enabled = m_enabled.value();
    const PaintEffects whole{0, 0.1 + 0.9 * enabled, 0.35 + 0.65 * enabled};
    const qreal glow = m_glow.value();
    if (glow > 0.001) {
        // Settled glows repeat one opacity: baked into the cached image.
        const qreal radius = std::round(glowRadius() * 2) / 2;
        QColor colour = whole.apply(Instrument::Palette::amber()).toRgb();
        colour.setAlphaF(float(std::round(glow * whole.opacity * colour.alphaF() * 64) / 64));
        Glow::draw(painter, Shapes::continuousRoundedRect(cap, 9), QStringLiteral("squircle 9"),
                   colour, radius);
    }
    const PaintEffects surface = whole.over({m_brightness.value(), 1, 1});
    BevelSurface::paint(painter, cap, Bevel::primary().thinned(p), 9, surface);
    paintLabel(painter, content.translated(0, labelOffset()), surface);
}

QSize KeyButton::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    qreal w = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    qreal h = text().isEmpty() ? 0 : fm.height();
    if (!m_symbol.isEmpty()) {
        w += m_symbolSize + (text().isEmpty() ? 0 : 6);
        h = std::max(h, m_symbolSize);
    }
    const int o = int(std::ceil(m_overhang));
    return {int(std::ceil(w)) + m.left() + m.right() + 2 * o,
            int(std::ceil(h)) + m.top() + m.bottom() + 2 * o};
}

} // namespace tolvin
