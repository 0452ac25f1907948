#pragma once

#include "ExceptionGuardError.h"

#include <functional>

namespace tolvin {

// Runs graph operations of the audio layer, which throw instead of returning
// errors, and turns what they throw into an error value.
class ExceptionGuard {
public:
    static constexpr const char* errorDomain = "ExceptionGuard";

    // True when the block returned normally. On an AudioException, false with
    // *error (when given) set; any other exception passes on.
    static bool catching(const std::function<void()>& block, ExceptionGuardError* error);
};

} // namespace tolvin
