#include "DurationButton.h"

#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"

namespace tolvin {

DurationButton::DurationButton(const QString& title, bool isSelected, QWidget* parent)
    : KeyButton(title, KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, isSelected}, parent) {
    setFont(Instrument::instrumentFont(12, QFont::Medium, true));
    setContentsMargins(0, 11, 0, 11);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(10);
    // Checked stands for the selected trait; only the form changes it.
    setCheckable(true);
    setSelected(isSelected);
}

void DurationButton::setSelected(bool selected) {
    setOn(selected);
    setChecked(selected);
    setForeground(selected ? Instrument::Palette::label() : Instrument::Palette::labelSecondary());
}

} // namespace tolvin
