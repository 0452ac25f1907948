#include "ExtendFloater.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>

namespace tolvin {

namespace {

QString text() {
    return QStringLiteral("+5 min");
}

QFont floaterFont() {
    return Instrument::font(11, QFont::Medium);
}

} // namespace

ExtendFloater::ExtendFloater(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (KeyframeAnimator* a : {&m_y, &m_opacity, &m_scale}) {
        a->onChange([this] { update(); });
    }
    setFixedSize(sizeHint());
}

QSize ExtendFloater::sizeHint() const {
    const QFontMetrics fm(floaterFont());
    // Room for the 1.15 overshoot, and above it for the rise.
    return {int(fm.horizontalAdvance(text()) * 1.2) + 4, int(fm.height() * 1.2) + 2 + rise};
}

KeyframeTrack ExtendFloater::yTrack() {
    KeyframeTrack t(0);
    t.cubic(0, 0.01).spring(-30, 0.5, Spring::withDuration(0.5, 0.15)).cubic(-40, 0.4);
    return t;
}

KeyframeTrack ExtendFloater::opacityTrack() {
    KeyframeTrack t(0);
    t.cubic(1, 0.12).cubic(1, 0.4).cubic(0, 0.35);
    return t;
}

KeyframeTrack ExtendFloater::scaleTrack() {
    KeyframeTrack t(0.8);
    t.spring(1.15, 0.2, Spring::withDuration(0.5, 0.3))
        .spring(1.0, 0.3, Spring::withDuration(0.5, 0));
    return t;
}

void ExtendFloater::setTrigger(int trigger) {
    if (trigger == m_trigger) {
        return;
    }
    m_trigger = trigger;
    m_y.play(yTrack());
    m_opacity.play(opacityTrack());
    m_scale.play(scaleTrack());
}

void ExtendFloater::paintEvent(QPaintEvent*) {
    // At rest the flourish is invisible (its opacity track ends at 0).
    if (!isPlaying() || opacity() <= 0.001) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre(width() / 2.0, rise + (height() - rise) / 2.0);
    painter.setOpacity(std::clamp<qreal>(opacity(), 0, 1));
    painter.translate(centre.x(), centre.y() + y());
    painter.scale(scale(), scale());
    painter.setFont(floaterFont());
    painter.setPen(Instrument::Palette::amber());
    const qreal h = height() - rise;
    const QRectF box(-width() / 2.0, -h / 2.0, width(), h);
    painter.drawText(box, Qt::AlignCenter, text());
}

} // namespace tolvin
