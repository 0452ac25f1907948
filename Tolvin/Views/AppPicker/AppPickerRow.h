#pragma once

#include "Tolvin/Views/Theme/KeyButton.h"

#include <string>

namespace tolvin {

class AppIconView;
class Lamp;

// One row of the app picker: the application's icon and name on a latching
// key with a lamp that lights while it is chosen. Reports presses only.
class AppPickerRow : public KeyButton {
public:
    AppPickerRow(const std::string& appName, bool isSelected, QWidget* parent = nullptr);

    const std::string& appName() const { return m_appName; }
    void setSelected(bool selected);
    bool isSelected() const { return isOn(); }
    Lamp* lamp() const { return m_lamp; }
    AppIconView* icon() const { return m_icon; }

    QSize sizeHint() const override;

protected:
    void nextCheckState() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string m_appName;
    AppIconView* m_icon;
    Lamp* m_lamp;
};

} // namespace tolvin
