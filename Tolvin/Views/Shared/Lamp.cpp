#include "Lamp.h"

#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Glow.h"
#include "Tolvin/Views/Theme/GlowLayer.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
#include <cmath>

namespace tolvin {

namespace {

const Spring kPopOut = Spring::withDuration(0.5, 0.15);
const Spring kPopBack = Spring::withDuration(0.5, 0.3);

QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

Lamp::Lamp(qreal size, QColor color, QWidget* parent)
    : QWidget(parent), m_size(size), m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (AnimatedValue* v : {&m_lit, &m_dim}) {
        v->onChange([this] { refresh(); });
    }
    m_pop.onChange([this] { refresh(); });
    setFixedSize(sizeHint());
    m_glowLayer = new GlowLayer(this, glowMargin(size), [this](QPainter& p) { paintLamp(p); });
}

Lamp::~Lamp() {
    delete m_glowLayer;
}

int Lamp::glowMargin(qreal size) {
    // The pop reaches 1.7 × the diameter; the glow's blur 4 points past that.
    return int(std::ceil(size * 0.35 + 7));
}

QSize Lamp::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void Lamp::refresh() {
    update();
    if (m_glowLayer) {
        m_glowLayer->update();
    }
}

bool Lamp::shouldBreathe() const {
    return m_on && m_breathing && !Environment::reduceMotion(this);
}

void Lamp::setOn(bool on) {
    if (on == m_on) {
        return;
    }
    m_on = on;
    KeyframeTrack pop(1);
    if (on) {
        pop.spring(1.7, 0.12, kPopOut).spring(1, 0.35, kPopBack);
    } else {
        pop.spring(0.7, 0.08, kPopOut).spring(1, 0.2, kPopBack);
    }
    m_pop.play(pop);
    m_lit.animateTo(on ? 1 : 0, Animation::easeOut(0.18));
    updateBreathing();
}

void Lamp::setBreathing(bool breathing) {
    m_breathing = breathing;
    updateBreathing();
}

void Lamp::setColor(const QColor& color) {
    m_color = color;
    refresh();
}

void Lamp::updateBreathing() {
    const bool should = m_appeared && shouldBreathe();
    if (should == m_breathingNow) {
        return;
    }
    m_breathingNow = should;
    if (should) {
        m_dim.animateTo(1, Animation::easeInOut(1.2).repeatForever(true));
    } else {
        m_dim.animateTo(0, Animation::easeOut(0.3));
    }
}

void Lamp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_appeared = true;
    updateBreathing();
}

bool Lamp::event(QEvent* event) {
    if (event->type() == Environment::changeEventType()) {
        updateBreathing();
        return true;
    }
    return QWidget::event(event);
}

void Lamp::paintEvent(QPaintEvent*) {
    // In a parent the layer underneath draws the lamp; a lamp on its own draws
    // within its bounds.
    if (!m_glowLayer || !m_glowLayer->isPlaced()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintLamp(painter);
    }
}

void Lamp::paintLamp(QPainter& painter) {
    const QPointF centre = QRectF(rect()).center();
    const qreal scale = popScale();
    painter.setOpacity(opacity());
    painter.translate(centre);
    painter.scale(scale, scale);
    const qreal lit = litAmount();
    QPainterPath dot;
    dot.addEllipse(QPointF(0, 0), m_size / 2, m_size / 2);
    if (lit > 0.001) {
        painter.save();
        painter.setOpacity(painter.opacity() * 0.7 * lit);
        Glow::draw(painter, dot, QStringLiteral("circle"), m_color, std::round(4 * lit * 2) / 2);
        painter.restore();
    }
    painter.fillPath(dot, mix(Instrument::Palette::lampOff(), m_color, lit));
}

} // namespace tolvin
