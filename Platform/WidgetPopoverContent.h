#pragma once

#include "Platform/Popover.h"

#include <QWidget>
#include <memory>

namespace tolvin {

// A Qt view for a popover to host; the popover takes it over. The one layer
// type that carries Qt: the views and the popover window are both widgets.
class WidgetPopoverContent : public PopoverContent {
public:
    explicit WidgetPopoverContent(std::unique_ptr<QWidget> view) : m_view(std::move(view)) {}
    std::unique_ptr<QWidget> take() { return std::move(m_view); }

private:
    std::unique_ptr<QWidget> m_view;
};

} // namespace tolvin
