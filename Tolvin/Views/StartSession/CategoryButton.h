#pragma once

#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/Theme/KeyButton.h"

namespace tolvin {

class Lamp;

// One chip of the category grid: a latching key with a lamp that lights while
// the category is chosen, and the category's display name.
class CategoryButton : public KeyButton {
public:
    CategoryButton(const BlockCategory& category, bool isSelected, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isOn(); }
    const BlockCategory& category() const { return m_category; }
    Lamp* lamp() const { return m_lamp; }

    // The name trimmed of white space and line breaks, or "Untitled category".
    static QString displayName(const BlockCategory& category);

    QSize sizeHint() const override;

protected:
    void nextCheckState() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    BlockCategory m_category;
    Lamp* m_lamp;
};

} // namespace tolvin
