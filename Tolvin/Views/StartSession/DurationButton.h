#pragma once

#include "Tolvin/Views/Theme/KeyButton.h"

namespace tolvin {

// One chip of the duration grid: a key that latches while it is the chosen
// duration. It reports presses only; the form sets `isSelected`.
class DurationButton : public KeyButton {
public:
    DurationButton(const QString& title, bool isSelected, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isOn(); }

protected:
    void nextCheckState() override {}
};

} // namespace tolvin
