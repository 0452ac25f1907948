#pragma once

#include "Platform/Popover.h"
#include "Platform/StatusItem.h"

#include <QObject>
#include <QPointer>
#include <chrono>

class QWidget;
class QWindow;

namespace tolvin {

class PopoverWindow;

// A frameless window attached under a rectangle of the status item, kept on
// the screen's available area. Transient: it closes when focus leaves it for
// anything but its own sheets.
class QtPopover : public QObject, public Popover {
    Q_OBJECT
public:
    QtPopover();
    ~QtPopover() override;

    void setContentSize(Size size) override;
    Size contentSize() const override { return m_size; }
    void setBehavior(PopoverBehavior behavior) override { m_behavior = behavior; }
    void setAppearance(Appearance appearance) override;
    void setDelegate(PopoverDelegate* delegate) override { m_delegate = delegate; }
    void setContentViewController(std::unique_ptr<PopoverContent> content) override;
    bool isShown() const override { return m_shown; }
    void show(const Rect& rect, const StatusBarButton& view, RectEdge preferredEdge) override;
    void setPositioningRect(const Rect& rect) override;
    void performClose() override;

    // A sheet too large for the popover: its own window, which keeps the popover open.
    void presentSheet(QWidget* sheet);
    // Whether a transient close happened within the last `seconds` (the click
    // that caused it may still be on its way to the status item).
    bool closedByTransienceWithin(double seconds) const;
    QWidget* window() const;

    // Where a popover of `size` goes for an anchor, inside `available`.
    static Rect placement(const Rect& anchor, Size size, RectEdge edge, const Rect& available);

private:
    void reposition();
    void focusChanged(QWindow* focus);
    bool isOwnSheet(QWindow* window) const;

    PopoverWindow* m_window;
    Size m_size{400, 578};
    PopoverBehavior m_behavior = PopoverBehavior::applicationDefined;
    PopoverDelegate* m_delegate = nullptr;
    const StatusBarButton* m_view = nullptr;
    Rect m_rect;
    RectEdge m_edge = RectEdge::minY;
    bool m_shown = false;
    bool m_hadFocus = false;
    std::chrono::steady_clock::time_point m_transientClose{};
};

} // namespace tolvin
