#pragma once

#include <string>

namespace tolvin {

// The error value an audio exception becomes.
struct ExceptionGuardError {
    std::string domain;
    int code = 0;
    std::string localizedDescription;
};

} // namespace tolvin
