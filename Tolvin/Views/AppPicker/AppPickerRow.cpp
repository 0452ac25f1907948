#include "AppPickerRow.h"

#include "Tolvin/Views/AppIcons/AppIconView.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>
#include <cmath>

namespace tolvin {

namespace {

constexpr qreal kIcon = 26;
constexpr qreal kSpacing = 12;
constexpr qreal kLampSize = 7;

} // namespace

AppPickerRow::AppPickerRow(const std::string& appName, bool isSelected, QWidget* parent)
    : KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), 8, isSelected}, parent),
      m_appName(appName), m_icon(new AppIconView(appName, this)),
      m_lamp(new Lamp(kLampSize, Instrument::Palette::amber(), this)) {
    setFont(Instrument::instrumentFont(13, QFont::Medium, true));
    setContentsMargins(11, 9, 15, 9);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCheckable(true);
    setAccessibleName(QString::fromStdString(appName));
    m_icon->setFixedSize(int(kIcon), int(kIcon));
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelPainter([this](QPainter& p, const QRectF& r, const PaintEffects& e) {
        const qreal left = r.left() + kIcon + kSpacing;
        const qreal right = r.right() - kLampSize - 8;
        const QRectF text(left, r.top(), std::max<qreal>(right - left, 0), r.height());
        p.setFont(font());
        p.setPen(
            e.apply(isOn() ? Instrument::Palette::label() : Instrument::Palette::labelSecondary()));
        const QString name = p.fontMetrics().elidedText(QString::fromStdString(m_appName),
                                                        Qt::ElideRight, int(text.width()));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    });
    setSelected(isSelected);
}

void AppPickerRow::setSelected(bool selected) {
    setOn(selected);
    setChecked(selected);
    m_lamp->setOn(selected);
    update();
}

QSize AppPickerRow::sizeHint() const {
    const QMargins m = contentsMargins();
    return {200, int(kIcon) + m.top() + m.bottom()};
}

void AppPickerRow::resizeEvent(QResizeEvent* event) {
    KeyButton::resizeEvent(event);
    const QRectF cap = capRect();
    const QMargins m = contentsMargins();
    m_icon->move(int(cap.left() + m.left()), int(std::round(cap.center().y() - kIcon / 2)));
    const QPointF lamp(cap.right() - m.right() - kLampSize / 2, cap.center().y());
    m_lamp->move(int(std::round(lamp.x() - m_lamp->width() / 2.0)),
                 int(std::round(lamp.y() - m_lamp->height() / 2.0)));
}

} // namespace tolvin
