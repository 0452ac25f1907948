#pragma once

namespace tolvin {

// The application's own login item.
class LoginItem {
public:
    // Registers or unregisters unless it already is as wanted ("requires
    // approval" counts as on). Throws LoginItemError when the change fails.
    static void setEnabled(bool enabled);

    LoginItem() = delete;
};

} // namespace tolvin
