#include "PopoverPlaceholderView.h"

#include "Tolvin/Views/Theme/Instrument.h"

namespace tolvin {

PopoverPlaceholderView::PopoverPlaceholderView(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Instrument::Palette::panel());
    setPalette(palette);
    setAutoFillBackground(true);
}

} // namespace tolvin
