#include "TimerDial.h"

#include "Tolvin/Extensions/TimeIntervalFormatting.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>
#include <cmath>

namespace tolvin {

namespace {

constexpr qreal kTimeSize = 42;
constexpr qreal kTimeTracking = -0.84;
constexpr qreal kTimeFrame = 150;
constexpr qreal kMinimumScale = 0.7;

QFont timeFont(qreal size) {
    return ScreenText::tracked(Instrument::font(size, QFont::Medium),
                               kTimeTracking * size / kTimeSize);
}

// Digits each take the widest digit's advance, so the time does not jitter.
qreal digitCell(const QFontMetricsF& fm) {
    qreal w = 0;
    for (char c = '0'; c <= '9'; ++c) {
        w = std::max(w, fm.horizontalAdvance(QChar(c)));
    }
    return w;
}

qreal monospacedWidth(const QString& text, const QFont& font) {
    const QFontMetricsF fm(font);
    const qreal cell = digitCell(fm);
    qreal w = 0;
    for (QChar c : text) {
        w += c.isDigit() ? cell : fm.horizontalAdvance(c);
    }
    return w;
}

} // namespace

TimerDial::TimerDial(qreal size, qreal radius, qreal arcWidth, QWidget* parent)
    : QWidget(parent), m_size(size), m_radius(radius), m_arcWidth(arcWidth) {
    setFixedSize(sizeHint());
    m_arc.onChange([this] { update(); });
    m_breath.onChange([this] { update(); });
    m_timeRoll.onChange([this] { update(); });
    m_pauseBlend.onChange([this] { update(); });
}

QSize TimerDial::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

QString TimerDial::durationPhrase(double duration) {
    const std::int64_t s = truncatedSeconds(duration);
    const std::int64_t m = s / 60;
    if (s >= 3600) {
        if (m % 60 != 0) {
            return ScreenText::qt(formattedCompact(duration));
        }
        const std::int64_t h = m / 60;
        return QString::number(h) + QStringLiteral(" hour") + (h == 1 ? "" : "s");
    }
    return QString::number(m) + QStringLiteral(" minute") + (m == 1 ? "" : "s");
}

QString TimerDial::timeText() const {
    return ScreenText::qt(formattedClock(m_values.remainingSeconds, true));
}

QString TimerDial::caption() const {
    if (m_values.isPaused) {
        return QStringLiteral("Paused for ") +
               ScreenText::qt(formattedClock(m_values.pauseRemainingSeconds, false));
    }
    return QStringLiteral("of ") + durationPhrase(m_values.duration);
}

qreal TimerDial::timeFontSize() const {
    const qreal w = monospacedWidth(timeText(), timeFont(kTimeSize));
    if (w <= kTimeFrame) {
        return kTimeSize;
    }
    return std::max(kTimeSize * kMinimumScale, kTimeSize * kTimeFrame / w);
}

qreal TimerDial::lengthFade() const {
    const qreal theta = 2 * M_PI * arcProgress();
    return std::min<qreal>(m_radius * theta / m_arcWidth, 1);
}

qreal TimerDial::pauseDim() const {
    if (!m_values.isPaused) {
        return 1;
    }
    return 0.25 + 0.25 * std::clamp<qreal>(m_breath.value(), 0, 1);
}

void TimerDial::setValues(const Values& values, std::optional<Animation> pauseChange) {
    const bool pauseChanged = values.isPaused != m_values.isPaused;
    const bool progressChanged = values.progress != m_values.progress;
    const bool countsDown = values.remainingSeconds < m_values.remainingSeconds;
    if (pauseChanged) {
        if (pauseChange && m_visible) {
            m_captionBefore = caption();
            m_pauseBlend.set(0);
            m_pauseBlend.animateTo(1, *pauseChange);
        } else {
            m_pauseBlend.set(1);
        }
    }
    m_values = values;
    m_timeRoll.change(timeText(), countsDown, digitSpring, m_visible);
    if (progressChanged && m_appeared) {
        const double now = AnimationClock::shared().now();
        if (now < m_appearAt) {
            // The first sweep has not started yet: it goes to the new value.
            m_arc.animateTo(values.progress,
                            Animation::springing(appearSpring).delayed(m_appearAt - now));
        } else {
            m_arc.animateTo(values.progress, Animation::springing(progressSpring));
        }
    }
    if (pauseChanged) {
        updateBreathing();
    }
    update();
}

void TimerDial::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_visible = true;
    if (!m_appeared) {
        m_appeared = true;
        m_appearAt = AnimationClock::shared().now() + appearDelay;
        m_arc.animateTo(m_values.progress, Animation::springing(appearSpring).delayed(appearDelay));
    }
    updateBreathing();
}

void TimerDial::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Nothing pulses behind a closed popover.
    m_visible = false;
    m_timeRoll.settle();
    if (m_pauseBlend.isAnimating()) {
        m_pauseBlend.set(1);
    }
    if (m_breathing) {
        m_breathing = false;
        m_breath.set(0);
    }
}

void TimerDial::updateBreathing() {
    const bool should = m_visible && m_values.isPaused;
    if (should == m_breathing) {
        return;
    }
    m_breathing = should;
    if (should) {
        m_breath.set(0);
        m_breath.animateTo(1, Animation::easeInOut(1.5).repeatForever(true));
    } else {
        m_breath.animateTo(0, Animation::easeOut(0.3));
    }
}

void TimerDial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(arcProgress(), 0, 'f', 5)
                            .arg(pauseDim(), 0, 'f', 3)
                            .arg(timeText(), caption())
                            .arg(m_values.isPaused)
                            .arg(dpr)
                            .arg(m_timeRoll.isRolling() ? m_timeRoll.progress() : 1.0, 0, 'f', 4)
                            .arg(pauseBlend(), 0, 'f', 4);
    if (key != m_frameKey || m_frame.isNull()) {
        m_frame = QImage(QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr))),
                         QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(dpr);
        m_frame.fill(Qt::transparent);
        QPainter p(&m_frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintDial(p);
        paintArc(p);
        paintTexts(p);
        m_frameKey = key;
    }
    painter.drawImage(QPointF(0, 0), m_frame);
}

void TimerDial::paintDial(QPainter& p) {
    const QPointF c(width() / 2.0, height() / 2.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(7, 8, 10), 19));
    p.drawEllipse(c, m_radius, m_radius);
    p.setPen(QPen(QColor(25, 26, 30), m_arcWidth));
    p.drawEllipse(c, m_radius, m_radius);
    QColor hairline(36, 48, 55);
    hairline.setAlphaF(0.5f);
    p.setPen(QPen(hairline, 1));
    p.drawEllipse(c, 173 / 2.0, 173 / 2.0);
}

void TimerDial::paintArc(QPainter& p) {
    const qreal progress = std::min<qreal>(arcProgress(), 1);
    const qreal opacity = lengthFade() * pauseDim();
    if (progress <= 0 || opacity <= 0.001) {
        return;
    }
    const QPointF c(width() / 2.0, height() / 2.0);
    const QRectF circle(c.x() - m_radius, c.y() - m_radius, 2 * m_radius, 2 * m_radius);
    QPainterPath arc;
    arc.arcMoveTo(circle, 90);
    arc.arcTo(circle, 90, -360 * progress);
    QPainterPathStroker stroker;
    stroker.setWidth(m_arcWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    const QPainterPath shape = stroker.createStroke(arc).simplified();

    p.save();
    p.setOpacity(opacity);
    // The drop shadow: black at 0.6, soft over 1.5 points, one point down.
    p.setBrush(Qt::NoBrush);
    for (const auto& [extra, alpha] : {std::pair{3.0, 0.12}, {1.5, 0.2}, {0.0, 0.3}}) {
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(float(alpha));
        QPen pen(shadow, m_arcWidth + extra, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        p.setPen(pen);
        p.drawPath(arc.translated(0, 1));
    }
    const Bevel& bevel = Bevel::primary();
    p.fillPath(shape, bevel.gradient(circle));
    // Inner shadows, clipped to the arc.
    p.setClipPath(shape);
    const QRectF around = circle.adjusted(-20, -20, 20, 20);
    auto innerBand = [&](QPointF offset, const QColor& colour) {
        QPainterPath outside;
        outside.addRect(around);
        outside = outside.subtracted(shape.translated(offset));
        p.fillPath(outside, colour);
    };
    QColor edge = bevel.bottom;
    for (const auto& [width, alpha] : {std::pair{5.0, 0.14}, {3.0, 0.2}, {1.2, 0.28}}) {
        edge.setAlphaF(float(alpha));
        p.strokePath(shape, QPen(edge, width));
    }
    innerBand({0, 1}, bevel.top);
    QColor low = bevel.bottom;
    low.setAlphaF(0.8f);
    innerBand({0, -1.5}, low);
    p.restore();
}

void TimerDial::paintTexts(QPainter& p) {
    const QString time = timeText();
    const QFont font = timeFont(timeFontSize());
    const QFontMetricsF fm(font);
    const QFont captionFont = ScreenText::tracked(Instrument::font(11, QFont::Normal), 0.44);
    const QFontMetricsF cm(captionFont);
    const qreal spacing = 5;
    const qreal total = fm.height() + spacing + cm.height();
    const qreal top = (height() - total) / 2;

    // The colours of the pause state blend from the other state's.
    const qreal blend = pauseBlend();
    auto mixed = [blend](const QColor& from, const QColor& to) {
        const auto mix = [blend](float a, float b) { return a + (b - a) * float(blend); };
        return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                                mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
    };
    const QColor running = Instrument::Palette::label();
    const QColor paused = Instrument::Palette::labelDim();
    p.setFont(font);
    p.setPen(m_values.isPaused ? mixed(running, paused) : mixed(paused, running));
    const qreal cell = digitCell(fm);
    const qreal w = monospacedWidth(time, font);
    qreal x = (width() - w) / 2;
    const qreal baseline = top + fm.ascent();
    auto drawCells = [&](const QString& text, qreal left, bool rolling,
                         const NumericTextTransition::Cell& cell_) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            const qreal advance = ch.isDigit() ? cell : fm.horizontalAdvance(ch);
            const qreal glyph = fm.horizontalAdvance(ch);
            const bool moves = m_timeRoll.rolls(i);
            if (moves == rolling) {
                p.setOpacity(moves ? cell_.opacity : 1);
                const qreal dy = moves ? cell_.offset * fm.height() : 0;
                p.drawText(QPointF(left + (advance - glyph) / 2, baseline + dy), QString(ch));
            }
            left += advance;
        }
    };
    // Rolling digits stay inside the time's line.
    p.save();
    p.setClipRect(QRectF(0, top, width(), fm.height()));
    drawCells(time, x, false, {});
    if (m_timeRoll.isRolling()) {
        const QString& before = m_timeRoll.previous();
        const qreal beforeLeft = (width() - monospacedWidth(before, font)) / 2;
        drawCells(before, beforeLeft, true, m_timeRoll.outgoing());
        drawCells(time, x, true, m_timeRoll.incoming());
    }
    p.restore();

    p.setFont(captionFont);
    const QColor amber = Instrument::Palette::amber();
    const QColor tertiary = Instrument::Palette::labelTertiary();
    const QRectF captionRect(0, top + fm.height() + spacing, width(), cm.height());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    p.save();
    if (blend < 1 && !m_captionBefore.isEmpty()) {
        // The old caption dissolves into the new one.
        p.setOpacity(1 - blend);
        p.setPen(m_values.isPaused ? tertiary : amber);
        p.drawText(captionRect, flags, m_captionBefore);
        p.setOpacity(blend);
    }
    p.setPen(m_values.isPaused ? amber : tertiary);
    p.drawText(captionRect, flags, caption());
    p.restore();
}

} // namespace tolvin
