#pragma once

#include "Journal.h"
#include "Platform/Popover.h"
#include "Platform/StatusItem.h"

#include <memory>
#include <vector>

namespace tolvin::testing {

// A popover that opens and closes at once and remembers how it was set up.
class RecordingPopover : public Popover {
public:
    explicit RecordingPopover(Journal* journal = nullptr) : m_journal(journal) {}

    void setContentSize(Size size) override { m_contentSize = size; }
    Size contentSize() const override { return m_contentSize; }
    void setBehavior(PopoverBehavior b) override { behavior = b; }
    void setAppearance(Appearance a) override { appearance = a; }
    void setDelegate(PopoverDelegate* d) override { delegate = d; }
    void setContentViewController(std::unique_ptr<PopoverContent> c) override {
        note("popover.setContentViewController");
        content = std::move(c);
    }
    bool isShown() const override { return m_shown; }
    void show(const Rect& rect, const StatusBarButton& view, RectEdge edge) override {
        note("popover.show");
        ++showCount;
        positioningRect = rect;
        screenAnchor = view.convertToScreen(rect);
        preferredEdge = edge;
        if (!m_shown) {
            m_shown = true;
            if (delegate) {
                delegate->popoverDidShow();
            }
        }
    }
    void setPositioningRect(const Rect& rect) override {
        positioningRect = rect;
        ++positioningRectWrites;
    }
    void performClose() override {
        note("popover.performClose");
        if (m_shown) {
            m_shown = false;
            if (delegate) {
                delegate->popoverDidClose();
            }
        }
    }
    // A transient popover closing from a click elsewhere.
    void clickElsewhere() {
        if (behavior == PopoverBehavior::transient) {
            performClose();
        }
    }

    PopoverBehavior behavior = PopoverBehavior::applicationDefined;
    Appearance appearance = Appearance::aqua;
    PopoverDelegate* delegate = nullptr;
    std::unique_ptr<PopoverContent> content;
    Rect positioningRect;
    Rect screenAnchor;
    RectEdge preferredEdge = RectEdge::maxY;
    int showCount = 0;
    int positioningRectWrites = 0;

private:
    void note(const char* what) {
        if (m_journal) {
            m_journal->add(what);
        }
    }
    Journal* m_journal;
    Size m_contentSize;
    bool m_shown = false;
};

} // namespace tolvin::testing
