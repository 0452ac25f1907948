#pragma once

namespace tolvin {

// A small icon button: shrinks and fades while pressed; clicks, no haptic.
struct NudgeButtonStyle {};

} // namespace tolvin
