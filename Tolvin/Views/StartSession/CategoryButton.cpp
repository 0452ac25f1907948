#include "CategoryButton.h"

#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
#include <cmath>

namespace tolvin {

namespace {

constexpr qreal kLampSize = 7;
constexpr qreal kSpacing = 9;

} // namespace

CategoryButton::CategoryButton(const BlockCategory& category, bool isSelected, QWidget* parent)
    : KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, isSelected}, parent),
      m_category(category), m_lamp(new Lamp(kLampSize, Instrument::Palette::amber(), this)) {
    setFont(Instrument::instrumentFont(12, QFont::Medium, true));
    setContentsMargins(13, 12, 13, 12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(10);
    setCheckable(true);
    setAccessibleName(displayName(category));
    setLabelPainter([this](QPainter& p, const QRectF& r, const PaintEffects& e) {
        const qreal left = r.left() + kLampSize + kSpacing;
        const QRectF text(left, r.top(), std::max<qreal>(r.right() - left, 0), r.height());
        p.setFont(font());
        p.setPen(
            e.apply(isOn() ? Instrument::Palette::label() : Instrument::Palette::labelTertiary()));
        const QString name =
            p.fontMetrics().elidedText(displayName(m_category), Qt::ElideRight, int(text.width()));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    });
    setSelected(isSelected);
}

QString CategoryButton::displayName(const BlockCategory& category) {
    const std::string trimmed = trimmingWhitespaceAndNewlines(category.name);
    return trimmed.empty() ? QStringLiteral("Untitled category") : QString::fromStdString(trimmed);
}

void CategoryButton::setSelected(bool selected) {
    setOn(selected);
    setChecked(selected);
    m_lamp->setOn(selected);
    update();
}

QSize CategoryButton::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    return {int(kLampSize + kSpacing) + fm.horizontalAdvance(displayName(m_category)) + m.left() +
                m.right(),
            std::max(fm.height(), int(kLampSize)) + m.top() + m.bottom()};
}

void CategoryButton::resizeEvent(QResizeEvent* event) {
    KeyButton::resizeEvent(event);
    const QRectF cap = capRect();
    const QPointF centre(cap.left() + contentsMargins().left() + kLampSize / 2, cap.center().y());
    m_lamp->move(int(std::round(centre.x() - m_lamp->width() / 2.0)),
                 int(std::round(centre.y() - m_lamp->height() / 2.0)));
}

} // namespace tolvin
