#include "PullToClearIndicator.h"

#include "PullToClear.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/Shapes.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tolvin {

namespace {

QColor mix(const QColor& a, const QColor& b, qreal t) {
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t),
                            float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t),
                            float(x.alphaF() + (y.alphaF() - x.alphaF()) * t));
}

const QString& pullText() {
    static const QString text = QStringLiteral("Pull to clear history");
    return text;
}

const QString& releaseText() {
    static const QString text = QStringLiteral("Release to clear history");
    return text;
}

} // namespace

PullToClearIndicator::PullToClearIndicator(const PullToClear& pull, QWidget* parent)
    : QWidget(parent), m_pull(pull) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    m_armed.onChange([this] { update(); });
}

bool PullToClearIndicator::isArmed() const {
    return m_pull.isArmed();
}

QString PullToClearIndicator::label() const {
    return isArmed() ? releaseText() : pullText();
}

qreal PullToClearIndicator::shownOpacity() const {
    return m_pull.indicatorOpacity();
}

void PullToClearIndicator::refresh(qreal topInset) {
    if (!parentWidget()) {
        return;
    }
    const int top = int(std::round(m_pull.indicatorTop(topInset)));
    setGeometry(sideInset, top, parentWidget()->width() - 2 * sideInset,
                int(PullToClear::indicatorHeight));
    const bool armed = isArmed();
    if (armed != m_lastArmed) {
        m_lastArmed = armed;
        m_armed.animateTo(armed ? 1 : 0, Animation::springing(Instrument::Motion::latch));
    }
    update();
}

void PullToClearIndicator::paintEvent(QPaintEvent*) {
    const qreal opacity = m_pull.indicatorOpacity();
    if (opacity <= 0) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    const qreal a = std::clamp(m_armed.value(), 0.0, 1.0);
    const bool armed = isArmed();

    // The pill.
    p.setPen(Qt::NoPen);
    p.setBrush(mix(Instrument::Palette::raisedFaint(), Instrument::Palette::stop(), a));
    p.drawPath(Shapes::continuousRoundedRect(QRectF(rect()), 12));

    // Icon and label, centred as one row 8 apart.
    const QFont font = Instrument::font(11, QFont::Medium);
    const QFontMetricsF fm(font);
    const qreal textWidth =
        armed ? fm.horizontalAdvance(releaseText()) : fm.horizontalAdvance(pullText());
    const qreal icon = 18;
    const qreal left = (width() - (icon + 8 + textWidth)) / 2;
    const QPointF centre(left + icon / 2, height() / 2.0);
    const QColor accent = armed ? QColor(Qt::white) : Instrument::Palette::labelTertiary();

    // The ring: a faint track, then the progress from twelve o'clock, clockwise.
    const QRectF ring(centre.x() - 8, centre.y() - 8, 16, 16);
    QColor track = armed ? QColor(255, 255, 255, 77) : Instrument::Palette::hairline();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(track, 2));
    p.drawEllipse(ring);
    const qreal progress = m_pull.progress();
    if (progress > 0) {
        QPen arc(accent, 2);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        p.drawArc(ring, 90 * 16, -int(std::round(progress * 360 * 16)));
    }
    const qreal scale = 1 + 0.15 * a;
    p.save();
    p.translate(centre);
    p.scale(scale, scale);
    Symbols::paint(p, QStringLiteral("trash"), QPointF(0, 0), 8, QFont::DemiBold, accent);
    p.restore();

    // The two texts cross-fade.
    p.setFont(font);
    const QRectF textBox(left + icon + 8, 0, width(), height());
    const auto drawText = [&](const QString& text, const QColor& colour, qreal alpha) {
        if (alpha <= 0.001) {
            return;
        }
        p.setOpacity(opacity * alpha);
        p.setPen(colour);
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    drawText(pullText(), Instrument::Palette::labelSecondary(), 1 - a);
    drawText(releaseText(), Qt::white, a);
}

} // namespace tolvin
