#pragma once

namespace tolvin {

// The one amber key of a screen: glows under the pointer and when pressed.
struct PrimaryKeyButtonStyle {};

} // namespace tolvin
