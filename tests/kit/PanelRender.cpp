#include "PanelRender.h"

#include "Tolvin/Views/Theme/Instrument.h"

#include <QPainter>

namespace tolvin::testing {

QImage renderOverPanel(QWidget& widget, qreal dpr) {
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Instrument::Palette::panel());
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace tolvin::testing
