#include "SectionLabel.h"

#include "Instrument.h"

namespace tolvin {

SectionLabel::SectionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = Instrument::font(10, QFont::Normal);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Instrument::Palette::labelTertiary());
    setPalette(p);
}

} // namespace tolvin
