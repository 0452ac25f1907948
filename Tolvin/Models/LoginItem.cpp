#include "LoginItem.h"

#include "Platform/LoginItems.h"
#include "Platform/Platform.h"

namespace tolvin {

void LoginItem::setEnabled(bool enabled) {
    LoginItems* items = Platform::current().loginItems;
    if (!items) {
        return;
    }
    const auto status = items->status();
    const bool isOn =
        status == LoginItemStatus::Enabled || status == LoginItemStatus::RequiresApproval;
    if (enabled == isOn) {
        return;
    }
    if (enabled) {
        items->registerItem();
    } else {
        items->unregisterItem();
    }
}

} // namespace tolvin
