#include "Platform.h"

#include <cstdio>
#include <cstdlib>

namespace tolvin {

namespace {
Platform* g_platform = nullptr;
}

Platform& Platform::current() {
    if (!g_platform) {
        std::fputs("tolvin: no platform installed\n", stderr);
        std::abort();
    }
    return *g_platform;
}

void Platform::install(Platform* platform) {
    g_platform = platform;
}

} // namespace tolvin
