#pragma once

#include "Geometry.h"
#include "Observable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvin {

// A template image: only its shape counts, the bar gives it its colour.
struct StatusImage {
    double width = 0;
    double height = 0;
    // Coverage (0-255) of the shape at a pixel size, row-major, top row first.
    std::function<std::vector<std::uint8_t>(int pixelWidth, int pixelHeight)> render;
    std::string accessibilityDescription;
};

// The button of a status item: the mark, the text beside it, its opacity,
// its accessibility label and the action of a click.
class StatusBarButton {
public:
    virtual ~StatusBarButton() = default;

    // The content: the mark `contentInset` from the leading edge, centred
    // vertically, the label `gap` after it; the item's length clips the rest.
    virtual void installContent(const StatusImage& mark, double contentInset, double gap) = 0;

    virtual void setLabelText(const std::string& text) = 0;
    virtual std::string labelText() const = 0;
    virtual void setLabelHidden(bool hidden) = 0;
    virtual bool isLabelHidden() const = 0;
    // Width of the label's current text in its font (monospaced digits, 12).
    virtual double labelIntrinsicWidth() const = 0;

    virtual void setAlphaValue(double alpha) = 0;
    virtual double alphaValue() const = 0;
    virtual void setAccessibilityLabel(const std::string& label) = 0;
    virtual std::string accessibilityLabel() const = 0;

    virtual void setAction(std::function<void()> action) = 0;

    // The mark's bounds in the button's coordinates.
    virtual Rect markBounds() const = 0;
    // A rectangle in the button's coordinates on the screen.
    virtual Rect convertToScreen(const Rect& rect) const = 0;
    // Called after the button's window moved.
    [[nodiscard]] virtual Subscription observeWindowMove(std::function<void()> handler) = 0;
};

// An item in the status area of the panel.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    virtual double length() const = 0;
    virtual void setLength(double length) = 0;
    // Absent when the bar gives the item no button.
    virtual StatusBarButton* button() = 0;
};

} // namespace tolvin
