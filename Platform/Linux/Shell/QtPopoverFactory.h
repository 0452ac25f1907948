#pragma once

#include "Platform/Popover.h"
#include "QtPopover.h"

#include <functional>
#include <memory>

namespace tolvin {

class QtPopoverFactory : public PopoverFactory {
public:
    std::unique_ptr<Popover> makePopover() override {
        auto popover = std::make_unique<QtPopover>();
        last = popover.get();
        if (onMake) {
            onMake(*popover);
        }
        return popover;
    }
    // Lets the platform tie a new popover to its status item.
    std::function<void(QtPopover&)> onMake;
    QtPopover* last = nullptr;
};

} // namespace tolvin
