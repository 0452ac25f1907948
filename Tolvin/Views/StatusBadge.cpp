#include "StatusBadge.h"

#include "ScreenText.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QShowEvent>
#include <cmath>

namespace tolvin {

namespace {

constexpr qreal kPadX = 8;
constexpr qreal kPadY = 4;
constexpr qreal kLampSize = 6;
constexpr qreal kSpacing = 6;

QFont wordFont() {
    static const QFont font = ScreenText::tracked(Instrument::font(10, QFont::Medium), 0.8);
    return font;
}

QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

StatusBadge::StatusBadge(SessionStatus status, QWidget* parent)
    : QWidget(parent), m_status(status), m_previous(status),
      m_lamp(new Lamp(kLampSize, tone(status), this)) {
    m_lamp->setOn(true);
    m_lamp->setBreathing(status == SessionStatus::focusing);
    m_width.set(widthFor(status));
    m_push.onChange([this] { update(); });
    m_width.onChange([this] {
        setFixedWidth(int(std::ceil(m_width.value())));
        update();
    });
    setFixedSize(sizeHint());
    setAccessibleName(word(status));
}

QString StatusBadge::word(SessionStatus status) {
    switch (status) {
    case SessionStatus::ready:
        return QStringLiteral("Ready");
    case SessionStatus::focusing:
        return QStringLiteral("Focusing");
    case SessionStatus::paused:
        return QStringLiteral("Paused");
    }
    return {};
}

QColor StatusBadge::tone(SessionStatus s) {
    return s == SessionStatus::ready ? Instrument::Palette::amber()
                                     : Instrument::Palette::success();
}

QColor StatusBadge::plate(SessionStatus s) {
    return s == SessionStatus::ready ? Instrument::Palette::amberPlate()
                                     : Instrument::Palette::successPlate();
}

QColor StatusBadge::rim(SessionStatus s) {
    return s == SessionStatus::ready ? Instrument::Palette::amberRim()
                                     : Instrument::Palette::successRim();
}

qreal StatusBadge::widthFor(SessionStatus status) const {
    const QFontMetricsF fm(wordFont());
    return 2 * kPadX + kLampSize + kSpacing + fm.horizontalAdvance(word(status));
}

QSize StatusBadge::sizeHint() const {
    const QFontMetricsF fm(wordFont());
    return {int(std::ceil(m_width.value())), int(std::ceil(fm.height() + 2 * kPadY))};
}

void StatusBadge::setStatus(SessionStatus status) {
    if (status == m_status) {
        return;
    }
    m_previous = m_status;
    m_status = status;
    m_lamp->setColor(tone(status));
    m_lamp->setBreathing(status == SessionStatus::focusing);
    setAccessibleName(word(status));
    m_push.set(0);
    m_push.animateTo(1, Animation::springing(spring));
    m_width.animateTo(widthFor(status), Animation::springing(spring));
}

QColor StatusBadge::mixed(QColor (*colour)(SessionStatus)) const {
    const qreal t = std::clamp<qreal>(m_push.value(), 0, 1);
    return mix(colour(m_previous), colour(m_status), t);
}

void StatusBadge::placeLamp() {
    const QSize s = m_lamp->size();
    const QPointF centre(kPadX + kLampSize / 2, height() / 2.0);
    m_lamp->move(int(std::round(centre.x() - s.width() / 2.0)),
                 int(std::round(centre.y() - s.height() / 2.0)));
}

void StatusBadge::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_lamp->setBreathing(m_status == SessionStatus::focusing);
}

void StatusBadge::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Nothing breathes behind a closed popover.
    m_lamp->setBreathing(false);
}

void StatusBadge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLamp();
}

void StatusBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    const QRectF bounds = rect();
    const QPainterPath plateShape = Shapes::continuousRoundedRect(bounds, 4);
    painter.fillPath(plateShape, mixed(&StatusBadge::plate));
    Shapes::innerStroke(painter, plateShape, 1, mixed(&StatusBadge::rim));

    painter.setFont(wordFont());
    const qreal p = m_push.value();
    const QRectF textRect(kPadX + kLampSize + kSpacing, 0, width(), height());
    const qreal travel = height();
    const QColor toneNow = mixed(&StatusBadge::tone);
    auto drawWord = [&](const QString& text, qreal dy, qreal opacity) {
        if (opacity <= 0.001) {
            return;
        }
        painter.setOpacity(std::clamp<qreal>(opacity, 0, 1));
        painter.setPen(toneNow);
        painter.drawText(textRect.translated(0, dy), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    if (p < 1) {
        drawWord(word(m_previous), -travel * p, 1 - p);
    }
    drawWord(word(m_status), travel * (1 - p), p);
}

} // namespace tolvin
