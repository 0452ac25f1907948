#pragma once

namespace tolvin {

// Registers the structured D-Bus types of the status item and its menu (idempotent).
void registerShellDBusTypes();

} // namespace tolvin
