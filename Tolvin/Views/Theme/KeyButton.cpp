#include "KeyButton.h"

#include "BevelSurface.h"
#include "Glow.h"
#include "GlowLayer.h"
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
        v->onChange([this] { refresh(); });
    }
    // The key comes up (and clicks) before its action runs.
    connect(this, &QAbstractButton::released, this, &KeyButton::syncDown);
    setKeyStyle(std::move(style));
    m_latch.set(isOn() ? 1 : 0);
    m_enabled.set(isEnabled() ? 1 : 0);
}

KeyButton::~KeyButton() {
    delete m_glowLayer;
}

void KeyButton::refresh() {
    update();
    if (m_glowLayer) {
        m_glowLayer->update();
    }
}

void KeyButton::setKeyStyle(Style style) {
    const bool wasOn = isOn();
    m_style = std::move(style);
    if (isPrimary() && !m_glowLayer) {
        m_glowLayer = new GlowLayer(this, glowMargin, [this](QPainter& p) { paintGlow(p); });
    } else if (!isPrimary() && m_glowLayer) {
        delete m_glowLayer;
    }
    if (auto* link = std::get_if<NudgeLinkStyle>(&m_style)) {
        setFont(Instrument::font(link->size, QFont::Medium));
    }
    if (isOn() != wasOn) {
        m_latch.animateTo(isOn() ? 1 : 0, Animation::springing(Instrument::Motion::latch));
        retargetLooks(Animation::springing(Instrument::Motion::latch));
    }
    updateGeometry();
    refresh();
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

void KeyButton::setOuterEffects(qreal scale, qreal opacity) {
    if (scale == m_outerScale && opacity == m_outerOpacity) {
        return;
    }
    m_outerScale = scale;
    m_outerOpacity = opacity;
    refresh();
}

bool KeyButton::isKeyDown() const {
    return isDown() && (isNudge() || isEnabled());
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

void KeyButton::transformCap(QPainter& painter) const {
    const QPointF centre = capRect().center();
    const qreal s = capScale();
    painter.translate(centre);
    painter.scale(m_outerScale * s, m_outerScale * s);
    painter.translate(-centre);
}

void KeyButton::paintGlow(QPainter& painter) {
    const qreal glow = m_glow.value();
    if (!isPrimary() || glow <= 0.001) {
        return;
    }
    painter.setOpacity(m_outerOpacity);
    transformCap(painter);
    // Saturation and opacity follow the enabled flag, as over the key. Settled
    // glows repeat one opacity: baked into the cached image.
    const qreal enabled = m_enabled.value();
    const PaintEffects whole{0, 0.1 + 0.9 * enabled, 0.35 + 0.65 * enabled};
    const qreal radius = std::round(glowRadius() * 2) / 2;
    QColor colour = whole.apply(Instrument::Palette::amber()).toRgb();
    colour.setAlphaF(float(std::round(glow * whole.opacity * colour.alphaF() * 64) / 64));
    Glow::draw(painter, Shapes::continuousRoundedRect(capRect(), 9), QStringLiteral("squircle 9"),
               colour, radius);
}

void KeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF cap = capRect();
    const QMargins m = contentsMargins();
    const QRectF content = cap.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const qreal p = m_press.value();
    painter.setOpacity(m_outerOpacity);
    transformCap(painter);

    if (isNudge()) {
        painter.setOpacity(m_outerOpacity * (1 - 0.3 * p));
        paintLabel(painter, content, {});
        return;
    }

    if (const auto* key = std::get_if<KeyButtonStyle>(&m_style)) {
        const qreal latch = m_latch.value();
        const PaintEffects resting{m_brightness.value(), 1, 1 - latch};
        BevelSurface::paint(painter, cap, key->bevel.thinned(p), key->radius, resting);
        BevelSurface::paint(painter, cap, key->latchedBevel, key->radius, {0, 1, latch});
        paintLabel(painter, content.translated(0, labelOffset()), {});
        return;
    }

    // Primary (its glow is in the layer underneath): saturation and opacity
    // follow the enabled flag over the surface and the label.
    const qreal enabled = m_enabled.value();
    const PaintEffects whole{0, 0.1 + 0.9 * enabled, 0.35 + 0.65 * enabled};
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
    return {int(std::ceil(w)) + m.left() + m.right(), int(std::ceil(h)) + m.top() + m.bottom()};
}

} // namespace tolvin
