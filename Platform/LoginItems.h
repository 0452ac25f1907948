#pragma once

#include <stdexcept>
#include <string>

namespace tolvin {

enum class LoginItemStatus { NotRegistered, Enabled, RequiresApproval, NotFound };

// Thrown by register/unregister; what() is the localized description.
class LoginItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's own login item.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() const = 0;
    virtual void registerItem() = 0;   // throws LoginItemError
    virtual void unregisterItem() = 0; // throws LoginItemError
    virtual void openLoginItemsSettings() = 0;
};

} // namespace tolvin
