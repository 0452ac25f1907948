#pragma once

#include "Geometry.h"

#include <memory>

namespace tolvin {

class StatusBarButton;

// What a popover hosts; each realisation knows its own kind.
class PopoverContent {
public:
    virtual ~PopoverContent() = default;
};

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual void popoverDidShow() = 0;
    virtual void popoverDidClose() = 0;
};

enum class PopoverBehavior { applicationDefined, transient, semitransient };
enum class Appearance { aqua, darkAqua };

// A window attached to a rectangle of a view, closed by its owner or, when
// transient, by a click elsewhere.
class Popover {
public:
    virtual ~Popover() = default;
    virtual void setContentSize(Size size) = 0;
    virtual Size contentSize() const = 0;
    virtual void setBehavior(PopoverBehavior behavior) = 0;
    virtual void setAppearance(Appearance appearance) = 0;
    // Not owned; messages arrive after the popover showed or closed.
    virtual void setDelegate(PopoverDelegate* delegate) = 0;
    virtual void setContentViewController(std::unique_ptr<PopoverContent> content) = 0;

    virtual bool isShown() const = 0;
    // Opens attached to `rect` (in the view's coordinates) on the preferred edge.
    virtual void show(const Rect& rect, const StatusBarButton& view, RectEdge preferredEdge) = 0;
    // Re-anchors an open popover.
    virtual void setPositioningRect(const Rect& rect) = 0;
    virtual void performClose() = 0;
};

class PopoverFactory {
public:
    virtual ~PopoverFactory() = default;
    virtual std::unique_ptr<Popover> makePopover() = 0;
};

} // namespace tolvin
