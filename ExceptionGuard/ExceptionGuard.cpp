#include "ExceptionGuard.h"

#include "Platform/Audio.h"

namespace tolvin {

bool ExceptionGuard::catching(const std::function<void()>& block, ExceptionGuardError* error) {
    try {
        block();
        return true;
    } catch (const AudioException& exception) {
        if (error) {
            *error = ExceptionGuardError{
                errorDomain, 0, exception.reason().empty() ? exception.name() : exception.reason()};
        }
        return false;
    }
}

} // namespace tolvin
