#pragma once

#include <memory>

namespace tolvin {

class StatusItem;

// The status area of the desktop's panel.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    // The panel's standard square item length.
    virtual double thickness() const = 0;
    // A new item that lives as long as the bar.
    virtual StatusItem& statusItem(double length) = 0;
};

} // namespace tolvin
